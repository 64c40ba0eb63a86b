"""The scenes of the main window."""

from phone import sample


def wait_for(page, selector):
    """Waits until an element is there, and no toast covers it."""
    page.wait_text(selector)
    page.wait_gone(".toast")


def scroll_to(page, selector):
    page.script("document.querySelector(arguments[0]).scrollIntoView();", selector)


def pairing(stage):
    page, phone = stage.desktop.main, stage.phone
    wait_for(page, "#code")
    yield "onboarding", page
    phone.pairing.full = True
    page.type("#code", phone.pairing.show().code)
    page.press("Enter")
    wait_for(page, "#pair-replace")
    yield "onboarding-replace", page
    page.click("#pair-replace")


def calls_and_contacts(stage):
    page = stage.desktop.main
    stage.desktop.wait_view("contacts")
    wait_for(page, ".row")
    page.click("[data-tab=contacts]")
    yield "contacts", page
    page.type("#q", "daniel")
    page.click(".row")
    yield "contact", page
    page.click("[data-back]")
    page.type("#q", "xx")
    yield "contacts-none-found", page
    page.click("[data-tab=keypad]")
    page.type("#num", "7700 9003")
    yield "keypad", page
    page.click("[data-tab=calls]")
    yield "calls", page


def messages(stage):
    page, phone = stage.desktop.main, stage.phone
    phone.texts.receive(sample.MAYA, "Actually, shall we say 7:45?")
    page.click("[data-tab=messages]")
    wait_for(page, ".badge")
    yield "messages", page
    page.click("#newmsg")
    page.type("#sheetin", "an")
    yield "new-message", page
    page.press("Escape")
    page.click(".row[data-peer=Northbank]")
    wait_for(page, ".otp")
    yield "conversation-code", page
    page.click("[data-back]")
    page.click(".row")
    wait_for(page, "#body")
    yield "conversation", page
    phone.texts.failure = "no_service"
    page.type("#body", "7:45 it is")
    page.press("Enter")
    wait_for(page, "[data-retry]")
    phone.texts.failure = None
    page.click("#emojibtn")
    yield "conversation-emoji", page
    page.click("#delconv")
    yield "conversation-delete", page
    page.press("Escape")
    page.click("[data-back]")


def call(stage):
    page, phone = stage.desktop.main, stage.phone
    phone.calls.ring(sample.PRIYA)
    wait_for(page, "#accept")
    yield "call-ringing", page
    page.click("#accept")
    page.click("#mute")
    wait_for(page, "#mute.on")
    yield "call", page
    page.click("#kp")
    yield "call-keypad", page
    phone.calls.end(ask=1)
    wait_for(page, "#hyes")
    yield "call-ended", page
    page.click("#hyes")
    page.wait_gone(".callbox")


def settings(stage):
    page, phone = stage.desktop.main, stage.phone
    page.click("[data-tab=settings]")
    yield "settings", page
    scroll_to(page, "[data-key=general]")
    yield "settings-general", page
    page.click("#showlog")
    wait_for(page, ".log")
    scroll_to(page, "[data-key=info]")
    yield "settings-log", page
    page.click("#lgsend")
    wait_for(page, "#lg-yes")
    yield "log-question", page
    page.click("#lg-yes")
    wait_for(page, "#lg-close")
    yield "log-sent", page
    page.click("#lg-close")
    phone.debugging.show()
    wait_for(page, ".qrcode")
    yield "debugging-qr", page
    page.click("#qrclose")


def trouble(stage):
    page = stage.desktop.main
    page.click("[data-tab=calls]")
    stage.phone.lan.stop()
    stage.phone.disconnect()
    wait_for(page, ".hint")
    yield "disconnected", page
    stage.dunst.stop()
    (stage.desktop.data / "perm_page_seen").unlink()
    page.reload()
    wait_for(page, "#perm-done")
    yield "permissions", page
