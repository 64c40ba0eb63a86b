"""Finding a phone to pair with, by its QR code or for a typed code."""

import pytest

from phone import Phone
from phone.lan import PHONE_PORT
from support.network import PHONE, ROUTER, STRANGER
from support.waiting import has_fields


@pytest.mark.parametrize(
    ("address", "offered", "via"),
    [(PHONE, [STRANGER, PHONE], "qr"), (ROUTER, [STRANGER], "gateway"), (PHONE, [STRANGER], "mdns")],
)
def test_a_phone_that_shows_a_qr_code_is_found_even_if_it_has_moved(network, lan, address, offered, via):
    with Phone(network, address):
        lan.command("pair", addrs=offered)
        expected = {"host": address, "port": PHONE_PORT, "via": via, "hotspot": via == "gateway"}
        assert has_fields(lan.expect("connected"), expected)


def test_an_offer_from_another_network_is_told_as_such(lan):
    lan.command("pair", addrs=["10.9.9.9"], port=5000)
    assert lan.expect("not_found")["diag"]["kind"] == "different_network"


def test_a_typed_code_asks_the_ready_phone_first_and_then_the_others(network, lan):
    with Phone(network, STRANGER), Phone(network) as phone:
        phone.pairing.show()
        lan.command("pair_code")
        assert has_fields(lan.expect("connected"), {"host": PHONE, "via": "code"})
        assert lan.expect("note")["text"] == "lan: a phone to ask about the typed code, by mdns"

        lan.command("pair_code", skip=[[PHONE, PHONE_PORT]])
        assert lan.expect("connected")["host"] == STRANGER
        assert not lan.history("closed")
        assert not phone.links[0].open


def test_a_typed_code_gets_a_diagnosis_only_with_a_reason(network, phone, lan):
    phone.lan.stop()
    lan.command("pair_code")
    assert lan.expect("note")["text"] == "lan: nobody to ask about the typed code (0 seen, no reason seen)"

    network.block("ipproto tcp")
    phone.lan.start()
    phone.pairing.show()
    lan.expect("not_found", note="lan: nobody to ask about the typed code (1 seen, client_isolation)")
    network.desktop.ip("link set eth0 down")
    lan.expect("not_found", diag={"kind": "computer_offline"})
