"""The phone and its surroundings as pytest fixtures."""

import pytest

from phone import Bluez, Phone, Relay


@pytest.fixture
def phone(network):
    """An empty, unpaired phone on the local network."""
    with Phone(network) as phone:
        yield phone


@pytest.fixture
def bluez(computer):
    with Bluez(computer) as bluez:
        yield bluez


@pytest.fixture
def relay(network, computer):
    with Relay(network, computer) as relay:
        yield relay


@pytest.fixture
def linked(phone, kavex):
    """The program without its window, paired with `phone` over the local network."""
    kavex.pair(phone)
    return kavex
