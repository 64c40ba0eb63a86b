"""Settings, the sheets that the phone opens, and what the phone must not be able to do to the page."""

from phone import sample

MARKUP = "<img src=x><b>\"'&amp;"


def test_language_and_theme_change_at_once_and_outlast_a_restart(sound, keyring, dunst, tray, phone, desktop):
    page = desktop.main
    desktop.pair(phone)
    page.click("[data-tab=settings]")
    page.click("button[data-theme=dark]")
    page.click("#lang option[value=fa]")
    page.wait_text(".title", "تنظیمات")
    tray.choose("پیام‌ها")
    page.wait_text(".title", "پیام‌ها")

    desktop.restart()
    look = "const style = getComputedStyle(document.body); return [style.direction, style.backgroundColor];"
    desktop.main.wait_text(".title", "تماس‌ها")
    assert desktop.main.script(look) == ["rtl", "rgb(14, 16, 24)"]


def test_the_log_is_shown_saved_and_sent_only_after_a_yes(window, phone, computer):
    page = window
    page.click("[data-tab=settings]")
    page.wait_text("#lgsend")
    page.click("#showlog")
    page.wait_text(".log", "pairing:")
    page.click("#savelog")
    page.wait_text(".toast", "Saved in your Downloads folder")
    assert list(computer.downloads.glob("Kavex-log-*.txt"))
    page.wait_gone(".toast")

    phone.logs.ask()
    page.wait_text(".lgname", "Alex's phone")
    assert not page.texts(".toast")
    page.click("#lg-no")
    page.wait_gone(".sheet")
    assert not phone.received.all(t="lg_part")

    page.click("#lgsend")
    page.click("#lg-yes")
    page.wait_text(".sheet", "Your code is K7Q-2MX.")
    assert "pairing:" in phone.logs.taken.take()["text"]
    page.click("#lg-close")
    page.wait_gone(".sheet")


def test_escape_answers_the_log_question_and_no_key_reaches_the_page_under_it(window, phone, desktop):
    page = window
    page.click("[data-tab=contacts]")
    page.click(".row")
    page.wait_text(".profile h2")
    phone.logs.ask()
    page.wait_text(".lgname", "Alex's phone")

    page.press("Control", "1")
    page.press("Escape")
    page.wait_gone(".sheet")
    assert desktop.view("log")["stage"] == "idle"
    assert page.texts(".profile h2"), "the page under the sheet went back or switched tabs"
    page.press("Escape")
    page.wait_gone(".profile")


def test_a_code_and_a_time_keep_their_order_in_a_right_to_left_language(window, phone):
    page = window
    page.click("[data-tab=settings]")
    page.click("#lang option[value=ur]")
    phone.logs.outcome["code"] = "12-AB"

    page.click("#lgsend")
    page.click("#lg-yes")
    page.wait_text(".lgplaces", "12-AB")
    for selector in (".sheet p", ".lgplaces span"):
        digits, letters = page.lefts(selector, "12", "AB")
        assert digits < letters, selector
    page.click("#lg-close")

    page.click("[data-tab=calls]")
    time, half_of_the_day = page.wait_text(".row .when").split()
    digits, letters = page.lefts(".row .when", time, half_of_the_day)
    assert digits < letters


def test_each_debugging_code_is_drawn_and_escape_closes_it_before_a_call(window, phone):
    page, drawing = window, "document.querySelector('.qrcode path')?.getAttribute('d')"
    phone.debugging.show()
    first = page.wait(drawing)
    phone.debugging.show()
    page.wait(f"{drawing} !== arguments[0]", first)

    phone.calls.ring(sample.MUM)
    page.wait_text("#accept")
    page.press("Escape")
    page.wait_gone(".qrsheet")
    phone.settle()
    assert not phone.received.all(t="hangup")


def test_mark_up_from_the_phone_shows_as_it_is(window, phone, desktop):
    page = window

    def shows_literally(selector):
        page.wait_text(selector, MARKUP)
        assert not page.texts("img[src=x]")

    phone.lists.add_contact(MARKUP, ("+44 7700 900001", MARKUP))["id"] = MARKUP
    phone.lists.changed("contacts")
    page.click("[data-tab=contacts]")
    shows_literally(".row")
    page.click(".row")
    shows_literally(".profile h2")
    shows_literally(".nrow")

    page.click("[data-msg]")
    phone.texts.receive("+44 7700 900001", MARKUP)
    for selector in (".toast", ".thead", ".bubble"):
        shows_literally(selector)
    page.click("[data-back]")

    phone.report(model=MARKUP, battery=MARKUP, sims=[None, {"slot": 0, "name": MARKUP}])
    page.click("[data-tab=settings]")
    shows_literally(".hdrcard")
    shows_literally("[data-key=sims]")
    phone.debugging.show(text=MARKUP)
    shows_literally(".qrsheet")


def test_missing_bluetooth_does_not_hide_the_networks_diagnosis(unpaired, bluez, phone, desktop):
    # Bluetooth is missed only by a computer that has used it, and a diagnosis needs a network known to work.
    phone.lan.stop()
    phone.bluetooth.start(bluez)
    desktop.pair(phone)
    phone.lan.start()
    bluez.power(False)
    desktop.wait_view("link", transport="lan", gate=True)

    phone.send("lan_net", **phone.lan.report() | {"wifi": 0, "hs_name": MARKUP})
    phone.settle()
    phone.lan.stop()
    unpaired.wait_text(".chip", "Bluetooth is off or missing")
    unpaired.wait_text(".hint", f"hotspot “{MARKUP}”")
