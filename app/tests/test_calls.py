"""Calls with sound, from a real sound server through the program to the phone and back."""

import pytest

from phone import wire
from support.headless import Headless
from support.waiting import wait_until

CALLER = "+44 7700 900123"


def answer_a_call(phone, kavex):
    phone.calls.ring(CALLER)
    kavex.wait_view("call", state="ringing")
    kavex.command("answer")
    kavex.wait_view("call", state="active")


@pytest.fixture
def kavex(computer, relay):
    # To an echo canceller, one steady tone beside another looks like an echo.
    with Headless(computer, *relay.OPTIONS, env={"KAVEX_ECHO": "0"}) as kavex:
        yield kavex


@pytest.mark.parametrize(("path", "codec"), [("wifi", wire.OPUS), ("ble", wire.ULAW), ("relay", wire.OPUS)])
def test_each_side_hears_the_other(sound, bluez, phone, kavex, path, codec):
    if path == "ble":
        phone.lan.stop()
        phone.bluetooth.start(bluez)
    kavex.pair(phone)
    if path == "relay":
        kavex.leave_only_the_relay(phone)
        kavex.wait_on_relay()

    phone.voice.codec = codec
    answer_a_call(phone, kavex)
    with sound.speaking(1000):
        sound.wait_for_tone(phone.voice.hertz)
        phone.voice.wait_for_tone(1000)
    assert set(phone.voice.arrivals) == {path}

    kavex.command("hangup")
    phone.expect("hangup")
    kavex.wait_note("microphone: input received")
    assert not sound.is_recording()


def test_a_hang_up_that_the_phone_misses_silences_the_call_at_once_and_ends_it_soon(sound, phone, kavex):
    kavex.pair(phone)
    answer_a_call(phone, kavex)
    phone.faults.ignore(times=None, t="hangup")
    with sound.speaking(1000):
        phone.voice.wait_for_tone(1000)
        assert sound.is_playing()
        kavex.command("hangup")
        wait_until(lambda: not sound.is_recording() and not sound.is_playing(), "both streams closed")

        # What was on its way at the hang-up has arrived by the hang-up's first repeat.
        wait_until(lambda: len(phone.received.all(t="hangup")) == 2, "the hang-up once more")
        arrived = phone.voice.arrivals.total()
        kavex.wait_view("call", state="ended", why="end")
        assert phone.voice.arrivals.total() == arrived
        assert phone.calls.call, "the phone still has the call"


def test_with_echo_handling_the_user_is_heard_while_the_caller_is_silent(sound, phone, computer):
    phone.voice.hertz = 0
    with Headless(computer) as kavex:
        kavex.pair(phone)
        answer_a_call(phone, kavex)
        with sound.speaking(1000):
            phone.voice.wait_for_tone(1000)
    assert "echo: end, path AEC3" in kavex.log()


def test_a_microphone_that_is_plugged_in_during_a_call_is_taken_up(sound, phone, linked):
    sound.pactl("unload-module", "module-remap-source")
    answer_a_call(phone, linked)
    linked.wait_event("audio", what="mic", ok=False, why="no microphone", granted=True)

    sound.pactl("load-module", "module-remap-source", "source_name=microphone", "master=room.monitor")
    sound.pactl("set-default-source", "microphone")
    linked.wait_event("audio", what="mic", ok=True, why="retry")
    with sound.speaking(1000):
        phone.voice.wait_for_tone(1000)


def test_without_a_sound_server_the_call_goes_on_and_the_test_tone_is_heard(phone, computer):
    with Headless(computer, env={"KAVEX_FAKE_MIC": ""}) as kavex:
        kavex.pair(phone)
        answer_a_call(phone, kavex)
        kavex.wait_event("audio", what="speaker", ok=False, why="no speaker")
        phone.voice.wait_for_tone(433)
