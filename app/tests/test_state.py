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


def test_an_unpairing_just_before_quitting_holds(phone, kavex):
    phone.lists.add_contact("Ada", FRIEND, photo=b"\xff\xd8\xff")
    kavex.pair(phone)
    wait_until(lambda: any((kavex.data / "photos").iterdir()), "the photo")
    kavex.command("unpair")
    kavex.restart()
    kavex.wait_view("link", paired=False)
    assert not any((kavex.data / "photos").iterdir())


def restart_without_the_key(kavex, shut_keyring, word="locked"):
    """The pairing is out of reach then, and the file is left as it is."""
    kavex.quit()
    sealed = state_of(kavex)
    shut_keyring()
    kavex.start()
    kavex.wait_view("storage", lambda seen: seen == word)
    assert not kavex.view("link")["paired"]
    kavex.restart()
    kavex.wait_view("storage", lambda seen: seen == word)
    assert state_of(kavex) == sealed


def wait_for_the_pairing(kavex):
    kavex.wait_event("changed", what="storage", data="ok")
    kavex.wait_linked()
    assert not (kavex.data / "state.lost.bin").exists()


def test_a_locked_keyring_prompts_only_at_the_start_and_when_the_user_asks(computer, keyring, linked):
    restart_without_the_key(linked, keyring.lock)
    computer.spawn("dbus-monitor", "member=Unlock")
    wait_until(lambda: "NameLost" in computer.log("dbus-monitor"), "the monitor")
    linked.wait_event("changed", what="storage", data="locked")  # the timed retry
    assert "member=Unlock" not in computer.log("dbus-monitor")
    linked.command("storage_retry")
    linked.wait_event("changed", what="storage", data="locked")
    wait_until(lambda: "member=Unlock" in computer.log("dbus-monitor"), "a prompt")

    keyring.unlock()
    linked.command("storage_retry")
    wait_for_the_pairing(linked)


def test_an_absent_keyring_is_tried_again_by_itself(keyring, linked):
    restart_without_the_key(linked, keyring.stop, "absent")
    linked.wait_note("storage: no keyring service runs")
    keyring.start()
    wait_for_the_pairing(linked)


def test_a_keyring_that_does_not_answer_counts_as_locked(keyring, linked):
    restart_without_the_key(linked, keyring.freeze)
    keyring.thaw()
    linked.command("storage_retry")
    wait_for_the_pairing(linked)


def test_an_item_that_is_no_key_is_neither_used_nor_replaced(keyring, linked):
    linked.restart()
    [item] = keyring.items()
    restart_without_the_key(linked, lambda: keyring.set_secret(item, bytes(31)))
    linked.wait_note("storage: the keyring did not open")
    assert [keyring.secret(each) for each in keyring.items()] == [bytes(31)]


@pytest.mark.parametrize("user", ["answers", "dismisses", "comes late"])
def test_the_keyrings_prompt_brings_the_pairing_back_in_the_end(screen, keyring, linked, user):
    linked.quit()
    keyring.lock()
    keyring.allow_prompts()
    linked.start()
    if user == "dismisses":
        keyring.dismiss_prompt()
    if user != "answers":
        linked.wait_view("storage", lambda word: word == "locked")
    if user == "dismisses":
        linked.command("storage_retry")
    keyring.answer_prompt()
    linked.wait_linked()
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
