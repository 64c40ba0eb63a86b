"""The program on the demo's computer, which the user may quit and start again while the demo goes on."""

import signal
import threading

from support.programs import program, stop

QUIT = (0, -signal.SIGTERM)  # the exit statuses of a program that was asked to end


class Kavex:
    def __init__(self, computer):
        self._computer = computer
        self.on_end = None  # hears, on a thread of its own, the exit status of each run that ended by itself
        self._lock = threading.Lock()
        self._process = None
        self.failed = False  # some run ended otherwise than by quitting

    def start(self):
        """False while it runs already."""
        with self._lock:
            if self._process and self._process.poll() is None:
                return False
            self._process = process = self._computer.spawn(program("kavex"))
        threading.Thread(target=self._watch, args=[process], daemon=True).start()
        return True

    def stop(self):
        with self._lock:
            process, self._process = self._process, None
        if process:
            self._record(stop(process))

    def log(self):
        return self._computer.log("kavex")

    def _watch(self, process):
        status = process.wait()
        with self._lock:
            if process is not self._process:
                return  # stopped by the demo, which does not need to hear of it
        self._record(status)
        if self.on_end:
            self.on_end(status)

    def _record(self, status):
        self.failed |= status not in QUIT
