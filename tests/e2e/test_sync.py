"""The phone's lists, photos and log, as they reach the desktop over each kind of link."""

import pytest

from phone import lists, sample
from support.waiting import wait_until


def count(expected):
    return lambda rows: len(rows) == expected


def stored_photos(kavex):
    return {path.stem: path.read_bytes() for path in kavex.data.glob("photos/*.jpg")}


@pytest.mark.parametrize("link", ["lan", "ble"])
def test_shuffled_pages_and_photos_arrive_whole(bluez, phone, kavex, link):
    if link == "ble":
        phone.lan.stop()
        phone.bluetooth.start(bluez)
    sample.fill(phone)
    phone.lists.page_rows, phone.lists.shuffles_pages = 4, True
    kavex.pair(phone)

    wait_until(lambda: stored_photos(kavex) == phone.lists.photos, "every photo")
    names = sorted((contact["n"] for contact in phone.lists.contacts), key=str.lower)
    assert [contact["n"] for contact in kavex.view("contacts")] == names
    assert kavex.view("link")["me"]["n"] == phone.lists.me["n"]
    calls = kavex.wait_view("calls", count(len(phone.lists.calls)))
    assert (calls[0]["name"], calls[0]["missed"]) == ("Daniel Okafor", True)
    assert kavex.wait_view("threads")[0]["name"] == "Maya Lindqvist"
    rows = [(row["body"], not row["out"]) for row in phone.lists.smslog if row["num"] == sample.MAYA]
    assert [(text["body"], text["incoming"]) for text in kavex.view("thread", sample.MAYA)] == rows


def test_a_list_cut_short_is_not_shown_but_fetched_again(phone, kavex):
    sample.fill_full(phone)
    phone.faults.cut(t="contacts", pg=3)
    kavex.pair(phone)

    first = kavex.wait_event("changed", what="contacts", data=bool)
    assert len(first["data"]) == 5000
    assert len(phone.received.all(t="contacts_req", v="")) == 2
    kavex.wait_view("threads", count(300))
    kavex.wait_view("calls", count(500))


def test_changes_on_the_phone_follow(phone, kavex):
    phone.lists.add_call(sample.MUM, ts=1000)
    phone.lists.add_text(sample.MUM, "Soon to be deleted on the phone", ts=1000)
    phone.lists.add_text(sample.MAYA, "Stays", ts=2000)
    kavex.pair(phone)
    kavex.wait_view("threads", count(2))

    kavex.command("add_contact", name="Mum", to=sample.MUM)
    kavex.wait_view("calls", lambda calls: calls[0]["name"] == "Mum")

    del phone.lists.smslog[0]
    phone.lists.add_call(sample.MAYA, lists.MISSED)
    phone.lists.changed("calls")
    kavex.wait_view("threads", count(1))
    assert kavex.view("missed") == 1

    kavex.command("calls_seen")
    assert phone.expect("calls_seen")["ts"] == phone.lists.calls[-1]["ts"]
    assert kavex.view("missed") == 0


def test_nothing_passes_until_the_phone_serves(phone, kavex):
    phone.serving = None
    kavex.command("pair_text", text=phone.pairing.show().text)
    phone.expect("ready")
    kavex.command("send_sms", to=sample.MUM, body="Held by the desktop")
    phone.send("sms", id="early", body="Held at the gate", **{"from": sample.MAYA})
    kavex.wait_view("threads")
    phone.settle()
    assert not phone.received.all(t=lambda kind: kind in ("send_sms", "ack", "contacts_req"))

    phone.serve(True)
    phone.expect("send_sms")
    phone.expect("ack", id="early")


def test_the_log_reaches_the_phone_across_a_lost_link_without_numbers(phone, linked):
    phone.send("calls_err", err="no row for +447700900123")
    phone.faults.cut(t="lg_go")
    phone.logs.ask()
    linked.wait_view("log", stage="confirm")
    linked.command("log_confirm")

    log = phone.logs.taken.take()["text"]
    assert "pairing: done" in log and "no row for" in log
    assert "7700900123" not in log
    linked.wait_view("log", stage="done", detail={"code": phone.logs.outcome["code"]})


def test_the_debugging_code_is_shown_until_the_user_closes_it(phone, linked):
    phone.debugging.show(text="Pair by code")
    shown = linked.wait_view("adbqr", stage="waiting", button="Pair by code")
    assert shown["rows"][0].startswith("11111110")

    linked.command("adb_qr_close")
    phone.expect("adb_qr_close")
    assert linked.view("adbqr") is None
