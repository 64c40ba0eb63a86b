"""Ringing and notifications, on a real bus and a real speaker."""

import http.server
import json
import shutil
import threading
import time

import pytest
from dbus_next import Message, Variant
from phone.authority import Authority
from support.desktop import Desktop
from support.network import INTERNET
from support.notifications import Notifications
from support.screen import Dunst
from support.waiting import wait_until

ANN = "+15550100"


def test_a_call_rings_notifies_and_raises_the_panel_until_it_is_declined(computer, tray, sound, desktop, phone):
    # Dunst offers the buttons through a menu program, and this one always chooses "Decline".
    settings = computer.home / ".config/dunst/dunstrc"
    settings.parent.mkdir()
    settings.write_text(f"[global]\ndmenu = {shutil.which('grep')} Decline\n")
    desktop.pair(phone)
    desktop.hide()
    with Dunst(computer) as dunst:
        wait_until(lambda: desktop.main.invoke("native_prefs")["notif"] == "granted")
        phone.calls.ring(ANN)
        sound.wait_for_sound()
        wait_until(dunst.shown)
        desktop.panel_window.wait_shown()
        assert "ABOVE" in desktop.panel_window.states() and not desktop.panel_window.is_focused()

        computer.run("dunstctl", "context")
        phone.expect("hangup")
        sound.wait_for_silence()
        desktop.panel_window.wait_hidden()
        wait_until(lambda: not dunst.shown())


def test_a_calls_notification_stays_up_and_answers_into_the_panel(tray, notifications, desktop, phone):
    desktop.pair(phone)
    desktop.hide()
    phone.calls.ring(ANN)
    notifications.press(notifications.received.take(urgency=2, expiry=0), "Answer")
    phone.expect("answer")
    notifications.wait_empty()
    desktop.panel_window.wait_focused()
    tray.choose("End")
    phone.expect("hangup")


def test_a_stalled_sound_server_holds_up_neither_the_window_nor_the_answer(tray, sound, notifications, desktop, phone):
    def answers_at_once():
        asked = time.monotonic()
        desktop.main.invoke("broadcast_prefs")  # answered on the main thread
        assert time.monotonic() - asked < 1, "the window stood still"
        return "ring: no sound could be played" in desktop.log()

    desktop.pair(phone)
    desktop.hide()
    sound.freeze()
    try:
        phone.calls.ring(ANN)
        wait_until(answers_at_once, "the ring tone to give up")
        silent = notifications.received.take(urgency=2)
        assert silent["suppress-sound"]
        # With no tone, the notification is shown again, with a sound of its own.
        notifications.press(notifications.received.take(id=silent["id"], **{"sound-name": bool}), "Answer")
        phone.expect("answer")
    finally:
        sound.thaw()
    desktop.panel_window.wait_focused()


def test_a_text_notifies_by_focus_lock_and_mute(computer, tray, notifications, desktop, phone):
    def receive(body):
        phone.texts.receive(ANN, body)
        desktop.wait_view("threads", lambda threads: threads and threads[0]["last"] == body)

    desktop.pair(phone)
    desktop.main_window.wait_focused()
    receive("looking")

    bus, saver = computer.session_bus, "org.freedesktop.ScreenSaver"
    connection = bus.serve(saver, lambda call: Message.new_method_return(call, "b", [True]))
    wait_until(lambda: desktop.main.invoke("screen_locked"))
    receive("locked")
    bus.emit(connection, "/org/freedesktop/ScreenSaver", f"{saver}.ActiveChanged", "b", False)
    wait_until(lambda: not desktop.main.invoke("screen_locked"))

    desktop.hide()
    desktop.panel.invoke("set_dnd", on=True)
    receive("muted")
    desktop.panel.invoke("set_dnd", on=False)
    receive("away")
    notifications.received.take(body="away")
    assert [each["body"] for each in notifications.received.all()] == ["locked", "away"]
    assert len(notifications.shown) == 1


def test_the_login_manager_tells_of_the_lock_too(computer, desktop):
    bus, hint = computer.system_bus, [True]
    logind = bus.serve("org.freedesktop.login1", lambda call: Message.new_method_return(call, "v", [Variant("b", *hint)]))
    wait_until(lambda: desktop.main.invoke("screen_locked"))
    hint[0] = False
    changed = "org.freedesktop.DBus.Properties.PropertiesChanged"
    bus.emit(logind, "/org/freedesktop/login1/session/_32", changed, "sa{sv}as", "", {}, ["LockedHint"])
    wait_until(lambda: not desktop.main.invoke("screen_locked"))


def test_a_reply_is_typed_inline_where_the_server_can_and_else_in_the_window(computer, tray, desktop, phone):
    def wait_permission(word):
        wait_until(lambda: desktop.main.invoke("native_prefs")["notif"] == word)

    desktop.pair(phone)
    desktop.hide()
    with Notifications(computer) as server:
        wait_permission("granted")
        phone.texts.receive(ANN, "<b>A</b> &\0 B")
        server.reply(server.received.take(body="&lt;b&gt;A&lt;/b&gt; &amp;\ufffd B"), " On my way ")
        phone.expect("send_sms", to=ANN, body="On my way")
        server.wait_empty()

    wait_permission("denied")
    desktop.main.record_events()
    with Notifications(computer, ["actions"]) as server:
        wait_permission("granted")
        phone.texts.receive(ANN, "1 < 2")
        server.press(server.received.take(body="1 < 2"), "Reply")
        desktop.main_window.wait_focused()
        assert desktop.main.wait_event("goto")["peer"] == ANN


@pytest.mark.parametrize("padding, announced", [(0, True), (300_000, False)])
def test_a_newer_version_is_announced_unless_the_answer_is_endless(
    network, computer, screen, notifications, wait_opened, padding, announced
):
    host = "www.kavex.test"
    answer = json.dumps({"clients": {"linux": {"version": "99.0", "status": "live"}}}) + " " * padding

    class Site(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.wfile.write(f"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n{len(answer):x}\r\n{answer}\r\n0\r\n\r\n".encode())

    authority = Authority("Test authority")
    roots = computer.folder / "roots.pem"
    roots.write_bytes(authority.root_pem)
    computer.resolve([host], INTERNET)
    with network.far.call(http.server.HTTPServer, (INTERNET, 443), Site, bind_and_activate=False) as site:
        site.socket.bind(site.server_address)  # its own way of binding asks a name server
        site.server_activate()
        site.socket = authority.server_context([host]).wrap_socket(site.socket, server_side=True)
        threading.Thread(target=site.handle_request, daemon=True).start()
        with Desktop(computer, env={"KAVEX_TEST_SITE": host, "CURL_CA_BUNDLE": str(roots)}) as desktop:
            wait_until(lambda: "update: " in desktop.log())
            assert desktop.main.invoke("native_prefs")["update"] == ("99.0" if announced else None)
            if announced:
                notifications.received.take(title=lambda title: "99.0" in title)
                desktop.main.invoke("update_open")
                wait_opened(f"https://{host}/download")
