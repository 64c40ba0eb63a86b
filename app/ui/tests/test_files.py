"""Receiving, sending and browsing files in the main window."""

import os

import pytest

from phone import PhoneFile, sample
from support.waiting import wait_until

MARKUP = "<b>bold & <img src=x>.txt"
PICKED = "return [...plist.querySelectorAll('[aria-pressed=true]')].map((cell) => +cell.dataset.i);"


@pytest.fixture
def page(window):
    window.click("[data-tab=files]")
    return window


def contents(folder):
    return sorted(path.read_bytes() for path in folder.iterdir())


def test_accept_takes_the_offer_that_the_card_shows(page, phone, desktop):
    page.click("[data-tab=calls]")
    phone.files.offer(PhoneFile("first.txt", b"replaced"))
    page.wait_text("[data-tab=files] .dot", "!")
    page.click("[data-tab=files]")
    page.wait_text(".fcard", "1 files · 8 B")
    assert not page.texts("#fdrop")

    names = [MARKUP, *(f"{number}.bin" for number in range(59))]
    files = [PhoneFile(name, os.urandom(1000)) for name in names]
    phone.files.offer(*files)
    page.wait_text(".fcard", "60 files · 60 KB")
    page.click("#fyes")
    page.wait_text(".fcard.ok", "60 files received.")
    assert contents(desktop.saved) == sorted(file.content for file in files)
    assert page.texts(".fname bdi") == [MARKUP, "0.bin", "1.bin", "2.bin", "+56"]

    page.click("#fok")
    page.wait_text("#fdrop")
    assert not page.texts("[data-tab=files] .dot")


def test_a_file_chosen_in_the_dialog_is_sent_and_a_refusal_is_explained(page, phone, desktop, computer):
    path = computer.home / MARKUP
    path.write_bytes(os.urandom(300_000))

    phone.files.answer = {"err": "space"}
    page.click("#fchoose")
    desktop.choose_file(path)
    page.wait_text(".fcard.bad", "The phone has no room")
    page.click("#fok")

    phone.files.answer = {}
    page.click("#fdrop .big")
    desktop.choose_file(path)
    page.wait_text(".fcard.ok", "1 files sent to your phone.")
    assert page.texts(".fname bdi") == [MARKUP]
    assert list(phone.files.server.uploads.values()) == [path.read_bytes()]


def test_a_transfer_shows_its_progress_waits_for_a_call_and_can_be_stopped(page, phone, desktop):
    phone.faults.stall(times=None, op="get")
    phone.files.offer(PhoneFile("film.mp4", bytes(4_000_000)))
    page.click("#fyes")
    page.wait("parseInt(document.querySelector('.fpct')?.textContent) > 0")
    page.wait_text(".fmeta", "0 of 1 files")
    phone.files.pause()
    page.wait_text(".fhint", "A call is on the phone")

    page.click("#fstop")
    page.wait_text("#fdrop")
    phone.expect("ft_close", ok=False)
    wait_until(lambda: contents(desktop.saved) == [], "the half file to go")


def test_the_phones_own_wifi_is_shown_to_join_and_its_password_copied(page, phone):
    # Nothing listens at this address, so the transfer waits for this computer to join.
    phone.files.answer = {"ssid": "<b>DIRECT-Aurora</b>", "pass": "x7Kq-29fL", "ip": ["127.0.0.1"]}
    phone.files.offer(PhoneFile("film.mp4", bytes(1000)))
    page.click("#fyes")
    page.wait_text(".fjoin .fkv code", "<b>DIRECT-Aurora</b>")
    assert page.texts(".fmeta, .fpct") == ["", "0%"]
    page.click("#fcopy")
    page.wait_text(".toast", "Done")
    # The page may not read the clipboard, but a field may have it pasted.
    page.script("document.body.appendChild(document.createElement('textarea')).id = 'pasted'; pasted.focus();")
    page.press("Control", "v")
    assert page.script("const { value } = pasted; pasted.remove(); return value;") == "x7Kq-29fL"

    page.click("#fstop")
    page.wait_text("#fdrop")


def test_a_range_of_photos_and_a_file_are_picked_and_saved(page, phone, desktop):
    photos, document = sample.photos(100), PhoneFile(MARKUP, b"a document")
    phone.files.server.library = [*photos, document]
    page.click("#phopen")
    page.wait_text(".pcell img.in")
    page.click("[data-i='4']")
    page.shift_click("[data-i='1']")
    page.click("[data-i='2']")
    assert page.script(PICKED) == [1, 3, 4]

    page.script("window.firstCell = plist.querySelector('.pcell'); pmore.scrollIntoView();")
    page.wait_text("[data-i='99']")
    assert len(page.texts(".pcell")) == 100
    assert page.script("return firstCell.isConnected;")

    page.click("[data-kind=file]")
    page.wait_text(".pfile", MARKUP)
    page.click(".pfile")
    page.click("[data-kind=photo]")
    page.wait_text(".pcell")
    assert page.script(PICKED) == [1, 3, 4]
    page.wait_text("#psave", "Save 4")
    page.click("#psave")
    page.wait_text("#pbar .fcard.ok", "4 files received.")
    assert contents(desktop.saved) == sorted([document.content, *(photos[i].content for i in (1, 3, 4))])
    assert page.script(PICKED) == []


def test_browsing_recovers_from_a_refusal_a_failed_list_and_a_missing_thumbnail(page, phone):
    phone.files.server.library = sample.photos(1)
    phone.files.allow(photo="no")
    phone.settle()
    page.click("#phopen")
    page.wait_text(".pempty", "Allow it on the phone")

    phone.faults.refuse("bad", op="list")
    phone.files.allow(photo="all")
    page.wait_text(".pempty", "Can't show these right now")

    phone.faults.refuse("missing", op="thumb")
    page.click("#pagain")
    page.wait_text(".pcell img.bad")
    phone.files.pause()
    phone.files.go_on()
    page.wait_text(".pcell img.in")
