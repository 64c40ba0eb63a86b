"""A virtual screen with a window manager, and a notification server to put on it."""

import subprocess

from support.computer import Service
from support.waiting import wait_until


class Screen(Service):
    """Xvfb with openbox; sets the computer's DISPLAY."""

    def __init__(self, computer, size="1440x900"):
        super().__init__(computer)
        self._size = size

    def start(self):
        # Outside the private network: X servers tell which display numbers are taken by a kind of
        # socket that each network namespace has for itself.
        server = self._spawn(
            "Xvfb", "-displayfd", "1", "-screen", "0", f"{self._size}x24", "-nolisten", "tcp", "-noreset",
            isolated=False, stdout=subprocess.PIPE,
        )  # fmt: skip
        number = server.stdout.readline().decode().strip()
        if not number:
            raise RuntimeError(f"no screen:\n{self.computer.log('Xvfb')}")
        self.computer.env["DISPLAY"] = f":{number}"
        ready = self.computer.runtime / "window-manager"
        ready.unlink(missing_ok=True)
        self._spawn("openbox", "--sm-disable", "--startup", f"touch {ready}")
        wait_until(ready.exists, "the window manager")


class Dunst(Service):
    """A real notification server. Needs the screen."""

    NAME = "org.freedesktop.Notifications"

    def start(self):
        self._spawn("dunst")
        self.computer.session_bus.wait_for(self.NAME)

    def stop(self):
        super().stop()
        wait_until(lambda: not self.computer.session_bus.has(self.NAME), "dunst to leave the bus")

    def shown(self):
        """How many notifications are on the screen."""
        path = "/org/freedesktop/Notifications"
        return self.computer.session_bus.get(self.NAME, path, "org.dunstproject.cmd0.displayedLength")
