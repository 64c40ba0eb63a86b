"""One of the program's windows, as the X server and its window manager see it."""

import re
import subprocess

from support.waiting import wait_until


class Window:
    """`role` is "main" or "panel". The input here is real, and passes through the window manager."""

    def __init__(self, computer, role):
        self._computer = computer
        self._role = role

    def is_shown(self):
        return self._find("--onlyvisible") is not None

    def is_focused(self):
        return self._ask("xdotool", "getwindowfocus").split() == [self._find()]

    def states(self):
        """Such as "ABOVE", "SKIP_TASKBAR", or "HIDDEN" when it is minimised."""
        return set(re.findall(r"_NET_WM_STATE_(\w+)", self.property("_NET_WM_STATE")))

    def property(self, name):
        return self._computer.run("xprop", "-id", self._id(), name)

    def frame(self):
        """x, y, width and height."""
        info = self._computer.run("xwininfo", "-id", self._id())
        fields = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(re.search(rf"{field}: +(-?\d+)", info)[1]) for field in fields)

    def photograph(self, path):
        """Saves what the window shows. WebDriver's own screenshot often never answers."""
        self._computer.run("import", "-silent", "-window", self._find(), path)

    def wait_shown(self):
        wait_until(self.is_shown, f"the {self._role} window to show")

    def wait_hidden(self):
        wait_until(lambda: not self.is_shown(), f"the {self._role} window to hide")

    def wait_focused(self):
        wait_until(self.is_focused, f"the {self._role} window to have the keyboard")

    def activate(self):
        self._computer.run("xdotool", "windowactivate", self._id())

    def press(self, keys):
        """As in `press("ctrl+q")`, once the window has the keyboard."""
        self.wait_focused()
        self._computer.run("xdotool", "key", keys)

    def _find(self, *options):
        """None while there is no such window."""
        ours = self._ask("xdotool", "search", *options, "--class", "kavex").split()
        role = f'"{self._role}"'
        return next((each for each in ours if role in self._ask("xprop", "-id", each, "WM_WINDOW_ROLE")), None)

    def _id(self):
        return wait_until(self._find, f"the {self._role} window")

    def _ask(self, *command):
        # Finding nothing is a failure to these programs, and an answer to us.
        return self._computer.spawn(*command, stdout=subprocess.PIPE).communicate()[0].decode()
