"""Driving `kavex-headless`, the whole program without its window, by JSON lines."""

import json
import queue
import subprocess
import threading

from support.installation import Installation
from support.programs import peak_bytes, program, resident_bytes
from support.waiting import PATIENCE, Inbox

_PROGRAM = "kavex-headless"


class Headless(Installation):
    """One installation: it keeps its folders from one `start` to the next.

    `options` follow the folders on the command line, and `env` is added to the computer's. As a
    context manager it starts, and at the end must quit cleanly, so a sanitizer's finding fails the test.
    """

    def __init__(self, computer, *options, env=None):
        self.computer = computer
        self.options = list(options)
        self.env = env or {}
        self.data = computer.home / "data"
        self.saved = computer.downloads / "Kavex"
        self.events = Inbox()
        self.process = None

    def start(self):
        self._answers = queue.SimpleQueue()
        self.process = self.computer.spawn(
            program(_PROGRAM), self.data, self.saved, *self.options,
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
        )  # fmt: skip
        self._reader = threading.Thread(target=self._read, args=[self.process.stdout], daemon=True)
        self._reader.start()
        return self

    def quit(self):
        self.process.stdin.close()
        status = self._reap()
        assert status == 0, f"{_PROGRAM} ended with status {status}:\n{self.log()[-6000:]}"

    def kill(self):
        self.process.kill()
        self._reap()

    def restart(self):
        self.quit()
        self.start()

    def command(self, name, /, **arguments):
        """Posts a page command. Like a page, the caller learns the outcome from views and events."""
        self._write({"cmd": name, **arguments})

    def view(self, name, arg=""):
        self._write({"view": name, "arg": arg})
        answer = self._answers.get(timeout=PATIENCE)
        assert answer, f"{_PROGRAM} has ended:\n{self.log()[-6000:]}"
        return answer["data"]

    def wait_event(self, name, /, **fields):
        """Waits for the next event of this name that has `fields`."""
        return self.events.take(ev=name, **fields)

    def leave_only_the_relay(self, phone):
        """Allows the relay, and moves the phone there from the local network."""
        self.command("internet", on=True)
        phone.internet.start()
        phone.lan.stop()

    def wait_on_relay(self):
        return self.wait_view("link", gate=True, path=lambda path: path["internet"])

    def wait_note(self, text):
        """Waits for a line of the event log that holds `text`."""
        self.wait_view("log_lines", lambda lines: any(text in line for line in lines))

    def log(self):
        """The standard error of every run so far."""
        return self.computer.log(_PROGRAM)

    def resident_bytes(self):
        return resident_bytes(self.process)

    def peak_bytes(self):
        return peak_bytes(self.process)

    def _write(self, line):
        self.process.stdin.write(json.dumps(line).encode() + b"\n")
        self.process.stdin.flush()

    def _read(self, output):
        with output:
            for line in output:
                if not line.endswith(b"\n"):
                    break  # killed in the middle of a line
                message = json.loads(line)
                (self.events if "ev" in message else self._answers).put(message)
        self._answers.put(None)

    def _reap(self):
        process, self.process = self.process, None
        status = process.wait(PATIENCE)
        self._reader.join()
        return status

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        if self.process:
            self.quit()
