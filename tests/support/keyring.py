"""A real gnome-keyring, which a test can lock, unlock and rob."""

import re
import signal
import subprocess

from dbus_next import DBusError, Variant

from support.computer import Service
from support.waiting import PATIENCE, wait_until

_NAME = "org.freedesktop.secrets"
_ROOT = "/org/freedesktop/secrets"
_LOGIN = f"{_ROOT}/collection/login"
_SECRET = "org.freedesktop.Secret"
_PASSWORD = b"correct horse"


class Keyring(Service):
    """Starts unlocked. Its items outlive `stop`, as they outlive a user's session."""

    def start(self):
        daemon = self._spawn(
            "gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets", stdin=subprocess.PIPE
        )
        with daemon.stdin:
            daemon.stdin.write(_PASSWORD)
        wait_until(self._is_open, "the keyring")

    def stop(self):
        super().stop()
        wait_until(lambda: not self.computer.session_bus.has(_NAME), "the keyring to leave the bus")

    def freeze(self):
        """It stays on the bus, but answers nothing until `thaw`."""
        self._processes[-1].send_signal(signal.SIGSTOP)

    def thaw(self):
        self._processes[-1].send_signal(signal.SIGCONT)

    def lock(self):
        self._call(_ROOT, "Service.Lock", "ao", [_LOGIN])

    def unlock(self):
        # The standard way to unlock needs a person at a prompt.
        method = "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface.UnlockWithMasterPassword"
        password = [self._session(), b"", _PASSWORD, "text/plain"]
        self.computer.session_bus.call(_NAME, _ROOT, method, "o(oayays)", _LOGIN, password)

    def allow_prompts(self):
        """From now on a program can have the user asked for the password. Needs the screen."""
        self._spawn("/usr/libexec/gcr-prompter", env={"GCR_PERSIST": "1"})
        self.computer.session_bus.wait_for("org.gnome.keyring.SystemPrompter")

    def dismiss_prompt(self):
        self._at_prompt("key", "Escape")

    def answer_prompt(self):
        self._at_prompt("type", _PASSWORD.decode() + "\r")

    def items(self):
        """The object paths of the stored items."""
        return self._get(_LOGIN, "Collection.Items")

    def label(self, item):
        return self._get(item, "Item.Label")

    def attributes(self, item):
        return self._get(item, "Item.Attributes")

    def secret(self, item):
        _session, _parameters, value, _type = self._call(item, "Item.GetSecret", "o", self._session())[0]
        return bytes(value)

    def set_secret(self, item, value):
        self._call(item, "Item.SetSecret", "(oayays)", [self._session(), b"", value, "text/plain"])

    def delete(self, item):
        self._call(item, "Item.Delete")

    def _at_prompt(self, *action):
        """Acts on the prompt that is up now, and returns once that prompt has left the screen.

        The key that closes a prompt returns before the window manager has taken its frame down. A search
        for the next prompt walks every window, and xdotool dies of BadWindow on one destroyed under it.
        """
        prompt = ("search", "--sync", "--onlyvisible", "--class", "gcr-prompter")
        [window] = self.computer.run("timeout", PATIENCE, "xdotool", *prompt).split()
        self.computer.run("xdotool", "windowactivate", "--sync", window)
        self.computer.run("xdotool", *action)
        wait_until(lambda: self._is_gone(int(window)), "the prompt to leave the screen")

    def _is_gone(self, window):
        # The window manager updates its list only after it has destroyed the frame of a window it let go.
        managed = self.computer.run("xprop", "-root", "-notype", "_NET_CLIENT_LIST")
        if window in (int(each, 16) for each in re.findall(r"0x[0-9a-f]+", managed)):
            return False
        # Then it is only the prompter's own window that can still be on its way out.
        exists = self.computer.spawn("xwininfo", "-id", window, stdout=subprocess.DEVNULL)
        return exists.wait() != 0

    def _is_open(self):
        try:
            return not self._get(_LOGIN, "Collection.Locked")
        except DBusError:
            return False

    def _session(self):
        return self._call(_ROOT, "Service.OpenSession", "sv", "plain", Variant("s", ""))[1]

    def _call(self, path, method, *arguments):
        return self.computer.session_bus.call(_NAME, path, f"{_SECRET}.{method}", *arguments)

    def _get(self, path, name):
        return self.computer.session_bus.get(_NAME, path, f"{_SECRET}.{name}")
