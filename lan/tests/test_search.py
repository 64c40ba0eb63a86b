"""Finding the paired phone, and telling why not."""

import contextlib
import os
import threading

import pytest

from phone import Phone
from phone.lan import DESKTOP_PORT, PHONE_PORT
from support.driver import Driver
from support.network import DESKTOP, INTERNET, PHONE, ROUTER, STRANGER
from support.waiting import has_fields


@pytest.mark.parametrize(
    ("via", "last", "mdns"),
    [("last", [PHONE, 5000], True), ("mdns", [PHONE, 4999], True), ("broadcast", None, False)],
)
def test_the_phone_is_found_the_first_way_that_works(phone, key, lan, via, last, mdns):
    phone.lan.stop()
    phone.lan.start(5000)
    phone.lan.answers_mdns = mdns
    lan.command("search", key=key, last=last)
    place = {"host": PHONE, "port": 5000, "hotspot": False, "callback_port": DESKTOP_PORT}
    assert lan.expect("connected") == {"ev": "connected", "via": via} | place
    assert lan.expect("note")["text"] == f"lan: found by {via}"


@pytest.mark.parametrize(
    ("answers", "port", "report", "hotspot"),
    [(True, 5000, {}, False), (False, 5000, {"port": 5000}, True), (False, PHONE_PORT, {}, True)],
    ids=["its answer is believed", "silent: at the reported port", "silent: at the usual port"],
)
def test_the_gateway_may_be_the_phone(network, lan, answers, port, report, hotspot):
    with Phone(network, ROUTER) as phone:
        phone.advertisement_key = os.urandom(32)
        phone.lan.stop()
        phone.lan.start(port)
        phone.lan.answers_probes, phone.lan.hotspot = answers, False
        lan.command("search", key=phone.advertisement_key.hex(), net=report)
        expected = {"via": "gateway", "host": ROUTER, "port": port, "hotspot": hotspot}
        assert has_fields(lan.expect("connected"), expected)


def test_a_phone_that_cannot_be_found_calls_by_itself(phone, key, lan):
    phone.lan.answers_mdns = phone.lan.answers_probes = False
    lan.command("search", key=key)
    lan.expect("not_found")
    phone.lan.call_desktop().send_frame(b"hello")
    assert has_fields(lan.expect("connected"), {"via": "callback", "host": PHONE, "port": 0})
    assert lan.expect("frame")["text"] == "hello"


def test_callers_are_turned_away_unless_private_and_wanted(network, lan):
    def assert_turned_away(source):
        with network.far.connect(DESKTOP, DESKTOP_PORT, source) as call:
            assert call.recv(1) == b""

    lan.command("pair", addrs=["10.9.9.9"])
    lan.expect("not_found")
    assert_turned_away(PHONE)
    lan.command("search", key="00" * 32)
    lan.expect("not_found", note="lan: not found (phone_wifi_off)")
    assert_turned_away(INTERNET)
    with network.far.connect(DESKTOP, DESKTOP_PORT, PHONE):
        assert lan.expect("connected")["host"] == PHONE
        assert_turned_away(STRANGER)


@contextlib.contextmanager
def calling_again_and_again(network, source, every=0.2):
    """A host that connects to the desktop's listener and hangs up, as a port scanner does."""
    done = threading.Event()

    def call():
        while not done.wait(every):
            with contextlib.suppress(OSError):
                network.far.connect(DESKTOP, DESKTOP_PORT, source, timeout=every).close()

    caller = threading.Thread(target=call)
    caller.start()
    try:
        yield
    finally:
        done.set()
        caller.join()


def test_a_stranger_who_keeps_calling_cannot_keep_the_phone_from_being_found(network, phone, key, lan):
    # Found by mDNS, after the gateway has had its time: longer than the stranger waits between calls.
    with calling_again_and_again(network, STRANGER):
        lan.command("search", key=key)
        for _ in range(5):
            if lan.expect("connected")["host"] == PHONE:
                break
            lan.expect("closed")
            lan.command("search", key=key)  # as after any connection that came to nothing
        else:
            pytest.fail("the stranger's calls kept the phone from being found")


def test_another_port_is_taken_when_the_usual_one_is_in_use(network, computer, phone, key):
    with network.desktop.socket() as squatter:
        squatter.bind(("", DESKTOP_PORT))
        squatter.listen()
        with Driver(computer, "lan-driver") as lan:
            lan.command("search", key=key, last=[PHONE, PHONE_PORT])
            port = lan.expect("connected")["callback_port"]
            assert port not in (0, DESKTOP_PORT)
            network.far.connect(DESKTOP, port).close()


def test_the_listener_has_its_port_again_right_after_a_restart(computer, phone, key):
    phone.lan.answers_mdns = phone.lan.answers_probes = False
    for _ in range(2):
        # The computer ends the phone's call first, which leaves the port lingering in the kernel.
        with Driver(computer, "lan-driver") as lan:
            lan.command("search", key=key)
            lan.expect("not_found")
            phone.lan.call_desktop()
            assert lan.expect("connected")["callback_port"] == DESKTOP_PORT


def test_a_stranger_at_the_last_place_is_avoided_but_the_proven_phone_is_not(network, phone, key, lan):
    with Phone(network, STRANGER) as stranger:
        stranger.advertisement_key = os.urandom(32)
        lan.command("search", key=key, last=[STRANGER, PHONE_PORT])
        assert lan.expect("connected")["host"] == STRANGER
        lan.command("disconnect")
        lan.command("search", key=key, last=[STRANGER, PHONE_PORT])
        assert has_fields(lan.expect("connected"), {"host": PHONE, "via": "mdns"})

    for _ in range(2):
        lan.command("verify")
        lan.command("disconnect")
        lan.command("search", key=key, last=[PHONE, PHONE_PORT])
        assert lan.expect("connected")["via"] == "last"


def test_a_public_last_place_is_never_called(network, phone, key, lan):
    with network.far.socket() as server:
        server.bind((INTERNET, PHONE_PORT))
        server.listen()
        lan.command("search", key=key, last=[INTERNET, PHONE_PORT])
        assert lan.expect("connected")["host"] == PHONE


def pull_the_cable(network, _phone):
    network.desktop.ip("link set eth0 down")


def block_tcp(network, _phone):
    network.block("ipproto tcp")


def block_all_but_mdns(network, phone):
    phone.lan.answers_probes = False
    block_tcp(network, phone)


def leave(_network, phone):
    phone.lan.stop()


@pytest.mark.parametrize(
    ("mishap", "report", "word"),
    [
        (pull_the_cable, {}, "computer_offline"),
        (block_tcp, {}, "firewall_blocked"),
        (block_all_but_mdns, {}, "client_isolation"),
        (leave, {"wifi": 1, "nets": [{"sub": "10.1.0.0/16"}]}, "different_network"),
        (leave, {"wifi": 0}, "phone_wifi_off"),
    ],
)
def test_a_failed_search_says_why(network, phone, key, lan, mishap, report, word):
    mishap(network, phone)
    lan.command("search", key=key, net=report)
    failure = lan.expect("not_found")
    assert (failure["note"], failure["diag"]["kind"]) == (f"lan: not found ({word})", word)


def test_the_search_goes_on_until_the_phone_comes(phone, key, lan):
    phone.lan.stop()
    lan.command("search", key=key)
    lan.expect("not_found")
    phone.lan.start()
    assert lan.expect("connected")["host"] == PHONE
