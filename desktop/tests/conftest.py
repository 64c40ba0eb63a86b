import pytest
from support.notifications import Notifications
from support.waiting import wait_until


@pytest.fixture
def notifications(computer):
    with Notifications(computer) as notifications:
        yield notifications


@pytest.fixture
def wait_opened(computer):
    """Takes the place of xdg-open, and waits until that was run with the given argument."""
    record = computer.folder / "opened"
    record.touch()
    script = computer.folder / "bin/xdg-open"
    script.parent.mkdir()
    script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> {record}\n')
    script.chmod(0o755)
    computer.env["PATH"] = f"{script.parent}:{computer.env['PATH']}"
    return lambda target: wait_until(lambda: str(target) in record.read_text().splitlines(), f"{target} to open")
