import os

import pytest

from support.driver import Driver


@pytest.fixture
def lan(computer):
    with Driver(computer, "lan-driver") as lan:
        yield lan


@pytest.fixture
def key(phone):
    """The search key of a pairing with `phone`."""
    phone.advertisement_key = os.urandom(32)
    return phone.advertisement_key.hex()
