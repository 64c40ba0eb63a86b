"""The demo, started on a test computer as a user would start it, and answered at its prompt."""

import contextlib
import os
import re
import signal
import subprocess
import sys
from pathlib import Path

from dbus_next import DBusError

from support.bus import Client
from support.desktop import APP_ID
from support.programs import ROOT, program
from support.tray import Icon
from support.waiting import PATIENCE, wait_until
from support.window import Window


class Demo:
    """Its phone, its Kavex and their buses are its own, in a folder of its own beside the pairing picture."""

    def __init__(self, computer):
        self._computer = computer
        self._read = 0  # of what it printed
        env = {"PYTHONPATH": f"{ROOT}/tests", "KAVEX_BIN": str(program("kavex").parent)}
        command = (sys.executable, "-u", "-m", "demo")
        self.process = computer.spawn(*command, env=env, stdin=subprocess.PIPE, bufsize=0)
        self.printed(r"Pairing code: \w{4}-\w{4}")
        self.picture = Path(self.printed(r"picture (.*\.png)")[1])
        self.home = self.picture.parents[1]
        self.bus = Client(f"unix:path={self.home.parent}/run/session-bus")

    def printed(self, pattern):
        """Waits for `pattern` in what it printed after the last pattern that was waited for."""

        def found():
            return re.compile(pattern).search(self._computer.log(sys.executable), self._read)

        match = wait_until(found, pattern)
        self._read = match.end()
        return match

    def type(self, *lines):
        self.process.stdin.write("".join(f"{line}\n" for line in lines).encode())

    def icon(self):
        """The tray icon of the Kavex that runs now."""
        return Icon(self.bus, wait_until(lambda: self.bus.has(APP_ID) and self.bus.owner(APP_ID), "Kavex"))

    def wait_connected(self):
        icon = self.icon()

        def connected():
            with contextlib.suppress(DBusError):  # the icon comes a moment after the program's name
                return "Connected to" in icon.get("ToolTip")[3]

        wait_until(connected, "Kavex to reach the phone")

    def pair(self):
        """As if the picture of the code were dropped on the launcher's icon."""
        path, method = "/app/kavex/Desktop", "org.freedesktop.Application.Open"
        self.bus.wait_for(APP_ID)
        self.bus.call(APP_ID, path, method, "asa{sv}", [self.picture.as_uri()], {})
        self.wait_connected()

    def end(self):
        """By Ctrl+C, as the user ends it."""
        self.bus.close()
        os.killpg(self.process.pid, signal.SIGINT)
        assert self.process.wait(PATIENCE) == 0
        assert "Traceback" not in self._computer.log(sys.executable)
        assert not self.home.exists()


def test_the_demo_opens_takes_words_and_leaves_nothing_behind(computer, screen, sound):
    demo = Demo(computer)
    assert demo.picture.exists()
    Window(computer, "main").wait_shown()

    demo.type("ring", "end", "text", "file", "sent", "away", "away", "panel")
    demo.printed("The phone is back")
    Window(computer, "panel").wait_shown()
    demo.end()


def test_kavex_may_quit_and_start_again_still_paired_while_the_demo_waits(computer, screen, sound):
    demo = Demo(computer)
    demo.pair()

    demo.icon().choose("Quit Kavex")
    demo.printed("Kavex quit. Type start to open it again")
    assert (demo.home / ".local/share" / APP_ID / "state.bin").exists()
    demo.type("start")
    demo.wait_connected()
    Window(computer, "main").wait_shown()
    demo.end()


def test_a_demo_call_carries_sound_both_ways(computer, screen, sound):
    demo = Demo(computer)
    demo.pair()

    demo.type("ring")
    demo.icon().choose("Answer")
    demo.printed("The phone hears Kavex's microphone")
    sound.wait_for_sound()  # the phone's voice, on the user's speaker
    demo.end()
