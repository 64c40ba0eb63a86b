"""What the journeys through the pages share."""

import pytest

from phone import sample


@pytest.fixture
def unpaired(sound, keyring, dunst, bluez, phone, desktop):
    """The main window's page on a desktop that lacks no service."""
    return desktop.main


@pytest.fixture
def window(unpaired, phone, desktop):
    """The main window's page, paired with a phone that has contacts, calls and texts."""
    sample.fill(phone)
    desktop.pair(phone)
    for view in ("contacts", "calls", "threads"):
        desktop.wait_view(view)
    return unpaired
