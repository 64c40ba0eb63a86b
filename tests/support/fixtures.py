"""The test equipment as pytest fixtures. Each test gets its own of everything."""

import pytest

from support.computer import Computer
from support.desktop import Desktop
from support.headless import Headless
from support.keyring import Keyring
from support.network import Network
from support.screen import Dunst, Screen
from support.sound import Sound
from support.tray import Tray


@pytest.fixture
def network():
    with Network() as network:
        yield network


# The computer of the running test, for its report: a failure while the fixtures are being set up
# comes before pytest hands the test its arguments.
_COMPUTER = pytest.StashKey[Computer]()


@pytest.fixture
def computer(network, request):
    with Computer(network) as computer:
        request.node.stash[_COMPUTER] = computer
        yield computer


@pytest.fixture
def sound(computer):
    with Sound(computer) as sound:
        yield sound


@pytest.fixture
def keyring(computer):
    with Keyring(computer) as keyring:
        yield keyring


@pytest.fixture
def screen(computer):
    with Screen(computer) as screen:
        yield screen


@pytest.fixture
def dunst(computer, screen):
    with Dunst(computer) as dunst:
        yield dunst


@pytest.fixture
def tray(computer):
    with Tray(computer) as tray:
        yield tray


@pytest.fixture
def kavex(computer):
    """The program without its window, running and unpaired. Name it after the services it is to find."""
    with Headless(computer) as kavex:
        yield kavex


@pytest.fixture
def desktop(computer, screen, keyring):
    """The program with its windows, running and unpaired. Name it after the services it is to find."""
    with Desktop(computer) as desktop:
        yield desktop


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item):
    """Adds the end of each program's log to the report of a failed test."""
    report = (yield).get_result()
    computer = item.stash.get(_COMPUTER, None)
    if report.failed and computer and computer.folder.exists():
        report.sections += [(f"log of {name}", log[-6000:]) for name, log in computer.logs().items() if log]
