"""The saved state, sealed under a key in a real keyring."""

import random
import time

import pytest

from phone import sample
from support.headless import Headless
from support.waiting import wait_until

FRIEND = "+44 7700 900123"


@pytest.fixture
def kavex(computer, keyring):
    with Headless(computer, "--keyring") as kavex:
        yield kavex


def state_of(kavex, name="state.bin"):
    return (kavex.data / name).read_bytes()


def test_a_text_acknowledged_just_before_quitting_is_kept_and_unreadable(keyring, phone, linked):
    for body in ("Meet at noon", "Bring the lemon tart"):
        phone.expect("ack", id=phone.texts.receive(FRIEND, body)["id"])
    phone.lan.stop()
    linked.restart()
    assert "lemon tart" in str(linked.view("threads"))

    assert not any(word in state_of(linked) for word in (b"lemon", b"900123", b"static_priv"))
    [item] = keyring.items()
    assert keyring.label(item) == "Kavex"
    assert keyring.attributes(item).items() >= {"service": "app.kavex.Desktop", "account": "state-key"}.items()
    assert len(keyring.secret(item)) == 32


@pytest.mark.parametrize("trouble", ["locked", "absent"])
def test_a_shut_keyring_leaves_the_state_alone_and_opening_it_brings_the_pairing_back(keyring, linked, trouble):
    linked.quit()
    sealed = state_of(linked)
    keyring.lock() if trouble == "locked" else keyring.stop()
    linked.start()
    linked.wait_view("storage", lambda word: word == "locked")
    assert not linked.view("link")["paired"]
    linked.restart()
    linked.wait_note("storage: the Keychain is locked")
    assert state_of(linked) == sealed

    if trouble == "locked":
        keyring.unlock()  # and the timed retry finds out
    else:
        keyring.start()
        linked.command("storage_retry")
    linked.wait_event("changed", what="storage", data="ok")
    linked.wait_linked()
    assert len(keyring.items()) == 1
    assert not (linked.data / "state.lost.bin").exists()


def test_a_first_pairing_waits_for_a_locked_keyring(computer, keyring, phone):
    keyring.lock()
    with Headless(computer, "--keyring") as kavex:
        kavex.pair(phone)
        assert kavex.view("storage") == "locked"
        assert not (kavex.data / "state.bin").exists()
        keyring.unlock()
        kavex.restart()
        kavex.wait_linked()


def test_a_deleted_key_keeps_a_copy_and_pairing_again_mends_it(keyring, phone, linked):
    linked.quit()
    sealed = state_of(linked)
    keyring.delete(keyring.items()[0])
    linked.start()
    linked.wait_view("storage", lambda word: word == "lost")
    linked.pair(phone)
    linked.wait_event("changed", what="storage", data="ok")
    linked.restart()
    linked.wait_linked()
    assert state_of(linked, "state.lost.bin") == sealed


def test_killing_it_in_the_middle_of_saves_always_leaves_a_state_that_loads(phone, kavex):
    sample.fill_full(phone, contacts=2000)
    kavex.pair(phone)
    kavex.wait_view("contacts", lambda contacts: len(str(contacts)) > 100_000)
    kavex.restart()
    for _ in range(15):
        kavex.wait_view("link", paired=True)
        before = (kavex.data / "state.bin").stat().st_mtime_ns
        for _ in range(500):
            kavex.command("internet", on=False)  # saves at once
        wait_until(lambda: (kavex.data / "state.bin").stat().st_mtime_ns != before, "the saves to begin")
        time.sleep(random.uniform(0, 0.05))
        kavex.kill()
        kavex.start()
    kavex.wait_linked()
    assert not (kavex.data / "state.lost.bin").exists()


def test_a_burst_of_photos_is_stored_without_sending_the_contacts_for_each(phone, kavex):
    photos = [b"\xff\xd8\xff%d" % number for number in range(600)]
    for number, photo in enumerate(photos):
        last = phone.lists.add_contact(f"Person {number}", f"+44 7700 9{number:05}", photo=photo)
    kavex.pair(phone)
    wait_until(lambda: len(list((kavex.data / "photos").iterdir())) == len(photos), "all photos")
    assert kavex.view("photo", last["ph"])

    final = kavex.view("contacts")
    kavex.wait_event("changed", what="contacts", data=final)
    assert len(kavex.events.all(what="contacts")) < len(photos) / 2
