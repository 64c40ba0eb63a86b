"""Starting, starting again, and every way of ending."""

import os
import signal
from pathlib import Path

import pytest
from support.desktop import Desktop
from support.programs import command_name, program
from support.screen import Screen
from support.waiting import PATIENCE, wait_until


@pytest.mark.parametrize("way_out", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, "app_quit"])
def test_every_way_out_saves_the_last_texts_and_withdraws_the_notifications(notifications, desktop, phone, way_out):
    desktop.pair(phone)
    desktop.hide()
    phone.texts.receive("+15550100", "one")
    notifications.received.take()
    # The periodic save that followed the first leaves this one waiting for two seconds.
    phone.expect("ack", id=phone.texts.receive("+15550100", "two")["id"])
    if way_out == "app_quit":
        desktop.panel.script("setTimeout(() => kavex.invoke('app_quit'), 100);")
        desktop.wait_quit()
    else:
        desktop.quit(way_out)
    notifications.wait_empty()

    phone.lan.stop()  # or the phone would bring the texts again
    desktop.start()
    assert [text["body"] for text in desktop.wait_view("thread", arg="+15550100")] == ["one", "two"]


def test_the_last_text_survives_the_end_of_the_display(computer, keyring, phone):
    desktop = Desktop(computer)
    with Screen(computer):
        desktop.start().pair(phone)
        phone.expect("ack", id=phone.texts.receive("+15550100", "one")["id"])
    desktop.wait_quit(status=1)

    phone.lan.stop()
    with Screen(computer), desktop:
        assert desktop.wait_view("threads")[0]["last"] == "one"


def test_the_window_opens_centred_is_dragged_and_comes_back_there_on_a_second_launch(computer, tray, desktop):
    window = desktop.main_window
    window.wait_focused()
    assert window.frame() == (510, 60, 420, 780)

    desktop.main.wait_text("#titlebar", "Kavex")
    computer.run("xdotool", "mousemove", 700, 80, "mousedown", 1)
    wait_until(lambda: computer.run("xdotool", "mousemove_relative", 3, 0) or window.frame()[0] > 530)
    computer.run("xdotool", "mouseup", 1)
    frame = window.frame()

    desktop.hide()
    computer.run(program("kavex"))
    window.wait_focused()
    assert window.frame() == frame


def test_the_pages_run_in_a_sandbox_and_come_back_from_a_crash(desktop):
    def web_processes():
        # The killed process and its sandbox are ending: one may be gone between its listing and its name.
        return [pid for pid in desktop.pids() if (command_name(pid) or "").startswith("WebKitWebP")]

    [first] = web_processes()
    desktop.main.invoke("set_dnd", on=True)
    assert not Path(f"/proc/{first}/root{desktop.data}/native.json").exists()
    os.kill(first, signal.SIGKILL)
    wait_until(lambda: "the web process of" in desktop.log() and web_processes() not in ([], [first]))


def test_without_a_display_it_says_so_and_fails(computer):
    assert computer.spawn(program("kavex")).wait(PATIENCE) == 1
    assert "Kavex could not start its window" in computer.log("kavex")


def test_the_shipped_program_has_no_door_for_tests():
    shipped, for_tests = program("kavex").read_bytes(), program("kavex-test").read_bytes()
    for door in (b"set_automation_allowed", b"KAVEX_TEST_"):
        assert door in for_tests and door not in shipped
