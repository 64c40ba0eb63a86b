"""Pairing in each way, and what happens when the phone says no."""

import pytest

from phone import Phone, sample, typed_code
from phone.crypto import standard_b64
from support.network import STRANGER
from support.waiting import wait_until

WAYS = {
    "text": lambda kavex, offer: kavex.command("pair_text", text=offer.text),
    "picture": lambda kavex, offer: kavex.command(
        "pair_image", data=f"data:image/png;base64,{standard_b64(offer.picture())}"
    ),
    "typed code": lambda kavex, offer: kavex.command(
        "pair_code", code=f"{offer.code[:4]}-{offer.code[4:]}".lower()
    ),
}


@pytest.mark.parametrize("way", WAYS)
def test_pairing_on_the_local_network(phone, kavex, way):
    WAYS[way](kavex, phone.pairing.show())

    link = kavex.wait_linked()
    assert (link["paired"], link["pairing"], link["transport"]) == (True, False, "lan")
    assert link["bridge"]["model"] == phone.device["model"]
    assert phone.expect("ready")["lan"] == 1
    assert phone.expect("device")["kind"] == "windows"


def test_pairing_over_bluetooth_and_finding_the_phone_again(bluez, phone, kavex):
    phone.lan.stop()
    phone.bluetooth.mtu = 133  # the smallest allowed: even the pairing message needs fragments
    phone.bluetooth.start(bluez)
    assert kavex.pair(phone)["transport"] == "ble"

    phone.received.clear()
    phone.disconnect()
    phone.expect("ready")
    assert kavex.wait_linked()["path"]["ble"]


def test_a_typed_code_passes_by_a_neighbours_phone(network, phone, kavex):
    with Phone(network, STRANGER) as neighbour:
        neighbour.pairing.show()
        phone.lan.stop()
        offer = phone.pairing.show()
        neighbour.pairing.code_refusal = "locked"
        kavex.command("pair_code", code=offer.code)
        neighbour.expect("pc1")
        phone.lan.start()

        kavex.wait_linked()
        assert phone.secret and not neighbour.secret


def test_a_new_phones_qr_code_does_not_go_to_the_phone_whose_handshake_is_under_way(network, phone, kavex):
    kavex.pair(phone)
    phone.faults.ignore(times=None, t="hello")
    phone.received.clear()
    phone.disconnect()
    phone.expect("hello")
    with Phone(network, STRANGER) as new:
        kavex.command("pair_text", text=new.pairing.show().text)

        kavex.wait_linked()
        assert new.secret and not phone.received.all(t="pair")


def test_a_wrong_code_pairs_nothing(phone, kavex):
    phone.pairing.show()
    kavex.command("pair_code", code=typed_code.new_code())

    kavex.wait_view("link", pair_error="wrong code", paired=False, phase="unpaired")
    assert not phone.received.all(t="pair")


def test_an_offer_that_the_phone_has_replaced_is_refused(phone, kavex):
    stale = phone.pairing.show()
    phone.pairing.show()
    kavex.command("pair_text", text=stale.text)

    kavex.wait_view("link", pair_error="bad token", paired=False, pairing=False)


def test_a_full_phone_is_taken_only_once_the_user_chooses_to(phone, kavex):
    phone.pairing.full = True
    kavex.command("pair_text", text=phone.pairing.show().text)
    kavex.wait_view("link", peer_full="windows", paired=False)

    kavex.command("pair_replace")
    assert kavex.wait_linked()["peer_full"] is None


def test_another_phone_gets_nothing_of_the_old_ones(network, phone, kavex):
    sample.fill(phone)
    kavex.pair(phone)
    kavex.wait_view("threads")
    phone.lan.stop()
    kavex.wait_view("link", gate=False)
    kavex.command("send_sms", to=sample.MAYA, body="Meant for the old SIM")

    with Phone(network, STRANGER) as new_phone:
        kavex.pair(new_phone)
        kavex.command("send_sms", to=sample.MUM, body="From the new SIM")

        assert new_phone.expect("send_sms")["body"] == "From the new SIM"
        assert [thread["last"] for thread in kavex.view("threads")] == ["From the new SIM"]
        assert kavex.view("contacts") == []


@pytest.mark.parametrize("side", ["desktop", "phone"])
def test_unpairing_on_either_side_is_for_good(phone, kavex, side):
    sample.fill(phone)
    kavex.pair(phone)
    wait_until(lambda: any(kavex.data.glob("photos/*")))

    if side == "desktop":
        kavex.command("unpair")
        phone.expect("unpaired")
    else:
        phone.unpair()
    kavex.wait_view("link", paired=False)
    kavex.restart()

    assert kavex.view("link")["phase"] == "unpaired"
    assert kavex.view("contacts") == kavex.view("threads") == kavex.view("calls") == []
    assert not any(kavex.data.glob("photos/*"))
