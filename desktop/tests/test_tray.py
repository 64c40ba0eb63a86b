"""The tray icon and its panel, used over D-Bus as a bar would."""

from support.tray import Tray
from support.waiting import Inbox, wait_until


def test_the_icon_shows_what_is_pending_and_its_menu_works(computer, tray, desktop, phone):
    bus, badges = computer.session_bus, Inbox()
    bus.listen("com.canonical.Unity.LauncherEntry", lambda _uri, badge: badges.put({"count": badge["count"].value}))
    unlinked = tray.get("IconPixmap")
    phone.lists.add_contact("<i>A_n\0n</i>", "+15550100")
    desktop.pair(phone)
    phone.texts.receive("+15550199", "Hello")
    badges.take(count=1)
    assert tray.get("XAyatanaLabel") == "1" and "1 new text" in tray.get("ToolTip")[3]
    [(width, height, pixels)] = tray.get("IconPixmap")
    assert len(pixels) == 4 * width * height and pixels != unlinked[0][2]

    desktop.hide()
    desktop.main.record_events()
    tray.choose("Messages (1)")
    desktop.main_window.wait_focused()
    assert desktop.main.wait_event("goto")["tab"] == "messages"
    tray.choose("Mute text and missed-call alerts")
    wait_until(lambda: tray.menu()["Mute text and missed-call alerts"]["toggle-state"] == 1)

    desktop.wait_view("contacts")
    phone.calls.ring("+15550100")
    wait_until(lambda: any(label.endswith(": <i>A__n\ufffdn</i>") for label in tray.menu()))
    assert tray.get("ToolTip")[3].endswith(": &lt;i&gt;A_n\ufffdn&lt;/i&gt;")
    tray.choose("Decline")
    phone.expect("hangup")
    desktop.wait_view("call", lambda call: not call or call["state"] == "ended")
    tray.choose("Quit Kavex")
    desktop.wait_quit()


def test_a_click_drops_the_panel_by_the_icon_until_it_loses_the_keyboard(tray, desktop):
    def resize_until(height, frame):
        # More than once, since the page too asks for a height when it is shown.
        wait_until(lambda: desktop.panel.invoke("panel_resize", height=height) or panel.frame() == frame, str(frame))

    panel = desktop.panel_window
    tray.click(700, 890)  # in a bar at the bottom
    panel.wait_focused()
    assert panel.states() >= {"ABOVE", "SKIP_TASKBAR"} and "4294967295" in panel.property("_NET_WM_DESKTOP")
    resize_until(500, (531, 392, 340, 500))
    resize_until(200, (531, 692, 340, 200))
    desktop.panel.invoke("panel_hide")
    panel.wait_hidden()

    tray.click(700, 10)
    panel.wait_focused()
    resize_until(299.5, (531, 17, 340, 300))
    panel.press("ctrl+q")
    panel.wait_hidden()

    tray.click()
    panel.wait_focused()
    desktop.main_window.activate()
    panel.wait_hidden()

    desktop.main.invoke("window_minimize")
    desktop.main_window.wait_hidden()
    desktop.panel.invoke("panel_open_main")
    desktop.main_window.wait_focused()


def test_a_tray_may_start_late_and_go_away(computer, desktop):
    close = "[data-window=window_hide]"

    def wait_close_says(title):
        desktop.main.wait("document.querySelector(arguments[0])?.title === arguments[1]", close, title)

    window = desktop.main_window
    wait_close_says("Minimise to the taskbar")
    # Not by the driver's click, which waits for a frame that a minimised window may never draw.
    desktop.main.script("document.querySelector(arguments[0]).click();", close)
    window.wait_hidden()
    assert "HIDDEN" in window.states(), "without a tray it is only minimised"
    assert not desktop.main.invoke("set_menu_bar_only", on=True)

    with Tray(computer) as tray:
        tray.choose("Kavex")
        window.wait_focused()
        wait_close_says("Hide to the tray")
        assert desktop.main.invoke("set_menu_bar_only", on=True)
        window.press("ctrl+q")
        window.wait_hidden()

    window.wait_shown()
    assert "SKIP_TASKBAR" not in window.states()
    wait_close_says("Minimise to the taskbar")
    window.press("ctrl+q")
    desktop.wait_quit()
