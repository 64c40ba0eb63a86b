"""Driving `kavex-test`: the real program with its real windows, open to WebDriver."""

import re
import signal
from pathlib import Path

from support.installation import Installation
from support.programs import family, program, stop
from support.waiting import PATIENCE, wait_until
from support.webdriver import Session
from support.window import Window

APP_ID = "app.kavex.Desktop"

_PROGRAM = "kavex-test"
# Each test has a network of its own, so no port is taken.
_INSPECTOR_PORT = 9222
_DRIVER_PORT = 4444
# GTK's own file dialog complains when a key is released faster than it can show its field.
_CRITICAL = rf"{APP_ID}:\d+\): \S*CRITICAL(?!.*WIDGET_REALIZED_FOR_EVENT)"


class Desktop(Installation):
    """One installation: it keeps its folders from one `start` to the next. Needs the screen.

    `main` and `panel` are the two pages, `main_window` and `panel_window` their windows. `platform` is
    the word that the pages are told, and `env` is added to the computer's. As a context manager it
    starts, and at the end must quit cleanly.
    """

    def __init__(self, computer, platform="linux", env=None):
        self.computer = computer
        self.env = {"KAVEX_TEST_PLATFORM": platform} | (env or {})
        self.data = Path(computer.env["XDG_DATA_HOME"]) / APP_ID
        self.saved = computer.downloads / "Kavex"
        self.main_window = Window(computer, "main")
        self.panel_window = Window(computer, "panel")
        self.process = None

    def start(self, *files):
        """Starts the program, with `files` on its command line."""
        inspector = f"127.0.0.1:{_INSPECTOR_PORT}"
        environment = self.env | {"WEBKIT_INSPECTOR_SERVER": inspector}
        self.process = self.computer.spawn(program(_PROGRAM), *files, env=environment)
        self._driver = self.computer.spawn("WebKitWebDriver", f"--port={_DRIVER_PORT}", f"--target={inspector}")
        wait_until(lambda: self._listens(_INSPECTOR_PORT) and self._listens(_DRIVER_PORT), "the program and its driver")

        pages = Session(self.computer.namespace, _DRIVER_PORT).pages()
        loaded = "window.kavex && document.readyState === 'complete' && location.pathname"
        by_path = {page.wait(loaded): page for page in pages}
        self.main, self.panel = by_path["/index.html"], by_path["/panel.html"]
        return self

    def quit(self, by=signal.SIGTERM):
        self.process.send_signal(by)
        self.wait_quit()

    def wait_quit(self, status=0):
        process, self.process = self.process, None
        process.wait(PATIENCE)
        stop(self._driver)
        assert process.returncode == status, f"status {process.returncode}:\n{self.log()[-6000:]}"
        assert not re.search(_CRITICAL, self.log()), self.log()[-6000:]

    def restart(self):
        self.quit()
        self.start()

    def command(self, name, /, **arguments):
        """Posts a page command, as the main page would."""
        self.main.invoke("command", cmd={"cmd": name, **arguments})

    def view(self, name, arg=""):
        return self.main.invoke("view", what=name, arg=arg)

    def choose_file(self, path):
        """Answers the file dialog that the program has opened."""
        dialog = Window(self.computer, "GtkFileChooserDialog")
        dialog.press("ctrl+l")
        self.main.script("await new Promise(requestAnimationFrame);")  # the field shows in the next frame
        self.computer.run("xdotool", "type", path)

        # Open does nothing until the dialog has caught up with the typing.
        def opened():
            self.computer.run("xdotool", "key", "alt+o")
            return not dialog.is_shown()

        wait_until(opened, "the file dialog to close")

    def hide(self):
        """Closes the main window, as its title bar does. Without a tray it is only minimised."""
        self.main.invoke("window_hide")
        self.main_window.wait_hidden()

    def pids(self):
        """The program and all its descendants, which include the web view's processes."""
        return family(self.process.pid)

    def log(self):
        return self.computer.log(_PROGRAM)

    def _listens(self, port):
        assert self.process.poll() is None, f"{_PROGRAM} has ended:\n{self.log()[-6000:]}"
        # Not by connecting: the inspector takes whoever connects for its client.
        return f":{port:04X} 00000000:0000 0A" in Path(f"/proc/{self.process.pid}/net/tcp").read_text()

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        if self.process:
            self.quit()
