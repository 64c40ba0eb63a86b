"""The whole scene in one `with`, for the commands that run the program outside pytest."""

from contextlib import ExitStack

from phone import Bluez, Phone
from support.computer import Computer
from support.desktop import Desktop
from support.keyring import Keyring
from support.network import Network
from support.screen import Dunst, Screen
from support.sound import Sound
from support.tray import Tray


class Stage:
    """The program with its windows on a desktop that lacks no service, and an unpaired phone beside it.

    The process must have called `allow_namespaces` before importing this.
    """

    def __enter__(self):
        with ExitStack() as stack:
            enter = stack.enter_context
            self.network = enter(Network())
            self.computer = enter(Computer(self.network))
            for service in (Screen, Sound, Keyring, Bluez):
                enter(service(self.computer))
            self.dunst = enter(Dunst(self.computer))
            self.tray = enter(Tray(self.computer))
            self.phone = enter(Phone(self.network))
            self.desktop = enter(Desktop(self.computer))
            self._stack = stack.pop_all()
        return self

    def __exit__(self, *_):
        self._stack.close()
