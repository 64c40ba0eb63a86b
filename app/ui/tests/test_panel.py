"""Calls, quick replies and files from the floating panel."""

import time

import pytest

from phone import PhoneFile, lists, sample
from support.waiting import wait_until

# The panel drops every click for 700 ms after a call has changed its buttons.
CLICK_GUARD_SECONDS = 0.75


@pytest.fixture
def panel(tray, window, desktop):
    """The panel's page, still hidden. The main window is out of the way, or it would mark things seen."""
    window.invoke("window_hide")
    desktop.main_window.wait_hidden()
    desktop.panel.wait_text(".p-status-line.ok")
    return desktop.panel


@pytest.fixture
def show(tray, unpaired, desktop):
    """Shows the panel from the tray.

    Its desktop starts after every service: one that found no notification server or no microphone at
    its start may put the permissions page in place of the main window's tabs when it pairs.
    """

    def show():
        tray.click()
        desktop.panel_window.wait_focused()

    return show


def click_when_allowed(page, selector):
    page.wait_text(selector)
    time.sleep(CLICK_GUARD_SECONDS)
    page.click(selector)


def test_a_contact_is_called_with_the_second_sim_and_a_name_is_never_dialled(panel, show, phone):
    show()
    panel.type("#dial-in", "Office 2")
    panel.press("Enter")
    panel.press("Escape")
    panel.click("[data-sim='1']")
    panel.type("#dial-in", "dan")
    panel.press("ArrowUp")
    panel.wait_text(".sugg-row.hi", "+44 20 7946 0834")
    panel.press("Enter")
    dialled = phone.expect("dial")
    assert (dialled["to"], dialled["sim"]) == ("+442079460834", 1)

    panel.wait_text(".call-stage h2", "Daniel Okafor")
    phone.calls.pick_up()
    panel.wait_text(".c-timer", "00:")
    click_when_allowed(panel, "#c-end")
    phone.expect("hangup")
    panel.wait("document.querySelector('#dial-in')?.value === ''")


def test_a_ringing_call_is_answered_and_a_double_click_does_not_end_it(panel, phone, desktop):
    phone.calls.ring(sample.PRIYA)
    desktop.panel_window.wait_shown()
    panel.wait_text(".call-stage h2", "Priya Raman")
    assert not panel.texts("#f-quit")

    # The second click comes in the very frame in which End takes the place of Decline.
    panel.script("""
        const watcher = new MutationObserver(() => {
            document.querySelector("#c-end")?.click();
            if (document.querySelector("#c-end")) watcher.disconnect();
        });
        watcher.observe(document.querySelector("#panel"), { childList: true, subtree: true });
    """)
    click_when_allowed(panel, "#c-ans")
    phone.expect("answer")
    click_when_allowed(panel, "#c-mute")
    panel.wait_text("#c-mute[aria-pressed=true]", "Unmute")
    assert not phone.received.all(t="hangup")
    panel.click("#c-end")
    phone.expect("hangup")


def test_a_quick_reply_outlives_a_new_text_and_a_closed_gate(panel, show, phone, desktop):
    phone.texts.receive(sample.TOM, "<i>Coming?</i>")
    show()
    panel.wait_text(".r-item:first-child .r-sub", "<i>Coming?</i>")
    panel.click(".r-item:first-child [data-reply]")
    panel.type("#qr-in", "On my")
    phone.texts.receive("07700 900561", "The same Tom, written another way")
    panel.wait_text(".r-sub", "The same Tom")
    phone.serve(False)
    panel.wait_text(".p-status-line", "Waiting")
    panel.press("Enter")
    panel.wait_text("#sr-live", "Waiting for your SIM phone")

    phone.serve(True)
    panel.wait_text(".p-status-line", "Connected")
    panel.type("#qr-in", " way")
    panel.press("Enter")
    panel.wait_text("#sr-live", "Sending…")
    assert phone.expect("send_sms")["body"] == "On my way"
    panel.wait_gone("#qr-in, .r-item:first-child .ubadge")

    panel.press("Escape")
    desktop.panel_window.wait_hidden()


def test_missed_calls_are_seen_only_by_the_view_that_shows_them(panel, show, phone, desktop):
    phone.lists.add_call(sample.TOM, lists.MISSED)
    phone.lists.changed("calls")
    panel.wait_text("[data-filter=calls] .ubadge")

    phone.lan.stop()
    panel.wait_text(".warn-box")
    show()
    assert desktop.view("missed") == 1

    phone.lan.start()
    panel.wait_text(".r-item.missed", "Tom Whitaker")
    desktop.wait_view("missed", lambda count: count == 0)


def test_the_panel_sends_a_chosen_file_and_opens_the_phones_own(show, window, phone, desktop, computer):
    panel = desktop.panel
    panel.wait_text(".p-status-line.ok")
    path = computer.home / "<b>notes & <i>list.txt"
    path.write_bytes(b"for the phone")
    phone.files.server.library = sample.photos(3)
    show()
    panel.click("#p-pick")
    desktop.choose_file(path)
    panel.wait_text(".ft-card.ok", "1 files sent to your phone.")
    assert phone.files.server.uploads == {path.name: b"for the phone"}

    show()
    panel.click("#ft-ok")
    panel.click("#p-phone")
    desktop.main_window.wait_focused()
    window.wait_text("#phone h1", "Photos and files on your phone")
    window.wait("document.querySelectorAll('.pcell img.in').length === 3")


def test_the_panel_follows_its_content_and_the_main_window(panel, show, window, phone, desktop):
    def height():
        return desktop.panel_window.frame()[3]

    phone.files.offer(PhoneFile("old.txt", b"superseded"))
    desktop.main_window.wait_focused()
    show()
    panel.wait_text("#ft-meta", "1 files")
    # The newer offer is the one that Accept takes, so it is the one that the card shows.
    phone.files.offer(PhoneFile("note.txt", b"hello"), PhoneFile("list.txt", b"milk"))
    panel.wait_text("#ft-meta", "2 files · 9 B")
    desktop.main_window.wait_focused()
    desktop.panel_window.wait_hidden()
    show()
    panel.click("#ft-yes")
    panel.wait_text(".ft-card.ok", "2 files received.")
    assert sorted(path.name for path in desktop.saved.iterdir()) == ["list.txt", "note.txt"]

    full = height()
    phone.lan.stop()
    wait_until(lambda: height() < full, "the panel to shrink")
    panel.wait("Math.abs(document.querySelector('#panel').offsetHeight - innerHeight) <= 1")

    panel.click("#f-settings")
    desktop.main_window.wait_focused()
    window.wait_text("#lang")
    window.script("lang.scrollIntoView();")
    window.click("button[data-theme=dark]")
    window.click("#lang option[value=fa]")
    panel.wait("document.dir === 'rtl' && document.documentElement.dataset.theme === 'dark'")
    panel.wait_text("#f-open", "باز کردن")


def test_a_time_keeps_its_order_in_a_right_to_left_language(show, window, desktop):
    window.click("[data-tab=settings]")
    window.click("#lang option[value=ur]")
    panel = desktop.panel
    show()
    time, half_of_the_day = panel.wait_text(".r-time", " ").split()
    digits, letters = panel.lefts(".r-time", time, half_of_the_day)
    assert digits < letters
