"""What a page can reach from inside the real web view, and what it can't."""

import json

import pytest
from dbus_next import Message
from phone import pictures, sample
from support.desktop import APP_ID
from support.programs import program
from support.waiting import Inbox, wait_until
from support.webdriver import WebDriverError

LOAD_PICTURE = """
    const picture = new Image();
    picture.src = arguments[0];
    return new Promise((done) => (picture.onload = picture.onerror = () => done(picture.naturalWidth > 0)));
"""


def test_any_text_crosses_unharmed_and_events_reach_both_pages(desktop, phone):
    hostile = "'\"`${alert(1)}</script>\\ \0 \u2028 😀"
    desktop.pair(phone)
    for page in (desktop.main, desktop.panel):
        page.record_events()
    phone.texts.receive("+15550100", hostile)
    for page in (desktop.main, desktop.panel):
        assert page.wait_event("notify")["body"] == hostile

    send = "kavex.invoke('command', {cmd: {cmd: 'send_sms', to: '+15550100', body: JSON.parse(arguments[0])}});"
    desktop.panel.script(send, json.dumps(hostile + "\ud83d"))
    assert phone.expect("send_sms")["body"] == hostile + "\ufffd"
    assert desktop.view("threads")[0]["peer"] == "+15550100"
    assert "pairing: done" in desktop.main.invoke("log_lines")

    for name, arguments in [("nonsense", {}), ("view", {"what": "link"})]:
        with pytest.raises(WebDriverError):
            desktop.main.invoke(name, **arguments)


def test_the_preference_commands(computer, tray, sound, notifications, desktop):
    page = desktop.main
    desktop.panel.record_events()
    assert page.invoke("request_notifications", openSettings=False) == {"notif": "granted"}
    assert page.invoke("request_mic", openSettings=False) == {"mic": "granted"}
    assert page.invoke("perm_page_seen") and page.invoke("set_dnd", on=True)
    assert page.invoke("set_menu_bar_only", on=True)
    wait_until(lambda: "SKIP_TASKBAR" in desktop.main_window.states())
    page.invoke("broadcast_prefs")
    desktop.panel.wait_event("prefs_sync")
    page.invoke("set_native_labels", labels={"quit": "Beenden"})
    assert "Beenden" in tray.menu()

    assert page.invoke("set_autostart", on=True)["enabled"]
    entry = computer.home / f".config/autostart/{APP_ID}.desktop"
    entry.write_text(entry.read_text() + "Hidden=true\n")
    assert page.invoke("native_prefs")["autostart"]["status"] == "disabled"
    page.invoke("set_autostart", on=False)
    assert not entry.exists()

    page.script("localStorage.theme = 'dark';")
    desktop.panel.wait("localStorage.theme === 'dark'")
    desktop.restart()
    assert desktop.main.script("return localStorage.theme;") == "dark"
    assert desktop.main.invoke("native_prefs").items() >= {"dnd": True, "perm_seen": True, "mic_input": True}.items()
    assert not desktop.main_window.is_shown()


def test_the_commands_that_open_other_programs(computer, wait_opened, desktop):
    page = desktop.main
    page.invoke("licences_show")
    wait_opened(program("../share/kavex/licences.txt").resolve())
    page.invoke("files_show", name="run.sh")
    wait_opened(desktop.saved)  # there is no file manager to ask

    shown = Inbox()

    def file_manager(call):
        shown.put({call.member: call.body[0]})
        return Message.new_method_return(call)

    computer.session_bus.serve("org.freedesktop.FileManager1", file_manager)
    assert page.invoke("save_log", name="log", lines=["a"]) == str(computer.downloads / "log.txt")
    shown.take(ShowItems=[(computer.downloads / "log.txt").as_uri()])
    with pytest.raises(WebDriverError, match="bad file name"):
        page.invoke("save_log", name="../log", lines=[])


def test_a_page_loads_our_pictures_and_nothing_from_elsewhere(network, desktop, phone):
    photo = phone.lists.add_contact("Ann", "+15550100", photo=pictures.portrait("Ann"))["ph"]
    phone.files.server.library += sample.photos(1)
    desktop.pair(phone)
    page = desktop.main
    wait_until(lambda: page.script(LOAD_PICTURE, f"kavex-photo://localhost/{photo}"))
    desktop.command("browse_show", kind="photo")
    desktop.wait_view("browse", up=True)
    thumb = phone.files.server.library[0].id.replace(":", "-")
    assert page.script(LOAD_PICTURE, f"kavex-thumb://localhost/{thumb}")
    assert not page.script(LOAD_PICTURE, "kavex-photo://localhost/..%2Fstate.bin")
    assert page.script("return (await fetch('/missing.js')).status;") == 404

    with network.desktop.socket() as server:
        server.bind(("127.0.0.1", 8000))
        server.listen()
        page.script("""
            window.blocked = [];
            addEventListener('securitypolicyviolation', (event) => blocked.push(event.blockedURI));
            document.body.append(Object.assign(document.createElement('script'), {text: 'window.ran = true'}));
            new Image().src = 'https://127.0.0.1:8000/a.png';
            open('http://127.0.0.1:8000/');
            location.href = 'http://127.0.0.1:8000/';
        """)
        page.wait("blocked.includes('inline') && blocked.some((uri) => uri.includes('8000'))")
        assert page.script("return [window.ran, location.href];") == [None, "kavex://localhost/index.html"]
        server.setblocking(False)
        with pytest.raises(BlockingIOError):
            server.accept()
