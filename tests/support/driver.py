"""Driving one component through its small test program, by JSON lines. driver.hpp is the other end."""

import json
import subprocess
import threading

from support.programs import program
from support.waiting import PATIENCE, Inbox


class Driver:
    """As a context manager it must quit cleanly at the end, so a sanitizer's finding fails the test."""

    def __init__(self, computer, name, *arguments, env=None):
        self.events = Inbox()
        self.process = computer.spawn(
            program(name), *arguments, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE
        )
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def command(self, name, /, **arguments):
        self.process.stdin.write(json.dumps({"cmd": name, **arguments}).encode() + b"\n")
        self.process.stdin.flush()

    def expect(self, name, /, **fields):
        """Waits for the next event of this name that has `fields`, and returns it."""
        return self.events.take(ev=name, **fields)

    def history(self, *names):
        """The names of the events so far, in order, as far as they are among `names`."""
        return [event["ev"] for event in self.events.all() if event["ev"] in names]

    def quit(self):
        self.process.stdin.close()
        status = self.process.wait(PATIENCE)
        self._reader.join()
        assert status == 0

    def _read(self):
        with self.process.stdout as output:
            for line in output:
                self.events.put(json.loads(line))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.quit()
