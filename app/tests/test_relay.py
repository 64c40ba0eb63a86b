"""The internet relay over real TLS. Its protocol and its timers are tested in relay_test.cpp."""

import pytest

from support.headless import Headless
from support.waiting import wait_until


@pytest.fixture
def kavex(computer, relay):
    with Headless(computer, *relay.OPTIONS) as kavex:
        yield kavex


@pytest.fixture
def away(phone, linked):
    """Paired, with the relay allowed and the phone waiting there."""
    linked.leave_only_the_relay(phone)
    return linked


@pytest.mark.parametrize("certificate", ["untrusted", "wrong name"])
def test_a_wrong_certificate_is_refused_and_the_other_host_is_tried(relay, away, certificate):
    relay.certificate = certificate
    assert relay.handshakes.take()["host"] == relay.PRIMARY
    assert relay.handshakes.take()["host"] == relay.BACKUP
    assert not relay.visits.all()


def test_routes_are_followed_only_among_the_relays_own_hosts(relay, away):
    relay.routes = [relay.SIBLING, "legacy", relay.FOREIGN]
    away.wait_on_relay()
    assert [(visit["host"], visit["path"]) for visit in relay.visits.all()] == [
        (relay.PRIMARY, "/v1/ws?pool=1"),
        (relay.SIBLING, "/v1/ws?pool=1"),
        (relay.PRIMARY, "/v1/ws"),
        (relay.BACKUP, "/v1/ws?pool=1"),
    ]


def test_many_photos_and_then_the_unpairing_get_through(relay, phone, away):
    away.wait_on_relay()
    for number in range(1500):
        phone.lists.add_contact(f"Person {number}", f"+44 7700 9{number:05}", photo=b"\xff\xd8\xff%d" % number)
    phone.lists.changed("contacts")
    wait_until(lambda: len(list((away.data / "photos").iterdir())) == 1500, "all photos")

    away.command("unpair")
    phone.expect("unpaired")
    assert len(relay.visits.all()) == 1


def test_an_oversized_message_ends_the_session_and_the_next_one_works(relay, phone, away):
    away.wait_on_relay()
    relay.tell_desktops(bytes(131073))
    relay.visits.take(host=relay.BACKUP)
    away.wait_on_relay()
    away.command("send_sms", to="+44 7700 900123", body="Hello")
    phone.expect("send_sms", body="Hello")


def test_a_build_without_relay_hosts_says_so(phone, computer):
    with Headless(computer) as kavex:
        kavex.pair(phone)
        kavex.command("internet", on=True)
        phone.lan.stop()
        kavex.wait_note("no relay host")
