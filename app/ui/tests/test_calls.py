"""Calls, contacts and the keypad in the main window."""

from phone import lists, pictures, sample


def test_a_call_is_answered_muted_and_ended_over_an_inert_page(window, phone, desktop):
    page = window
    page.click("#q")
    phone.calls.ring(sample.MAYA)
    page.wait_text("#call h1", "Maya Lindqvist")
    page.press("x")
    page.press("Control", "2")
    page.press("Enter")
    phone.expect("answer")
    page.wait_text("#call .state", "00:0")

    page.click("#mute")
    page.wait_text("#mute", "Unmute")
    assert desktop.view("call")["muted"]
    page.click("#kp")
    page.click("[data-d='#']")
    assert phone.expect("dtmf")["d"] == "#"
    page.press("Escape")
    phone.expect("hangup")
    page.wait_gone(".callbox")
    assert page.texts(".title") == ["Calls"]
    assert page.script("return q.value;") == ""


def test_enter_on_decline_declines_and_a_missed_call_is_seen_only_in_the_list(window, phone, desktop):
    page = window
    page.click("[data-tab=contacts]")
    phone.calls.ring(sample.UNKNOWN)
    page.wait_text("#decline")
    page.script("decline.focus();")
    page.press("Enter")
    phone.expect("hangup")
    assert not phone.received.all(t="answer")

    page.wait_gone(".callbox")
    phone.calls.ring(sample.TOM)
    page.wait_text("#accept")
    phone.calls.end()
    page.wait_gone(".callbox")
    page.wait_text("[data-tab=calls] .dot")
    page.click("[data-tab=calls]")
    desktop.wait_view("missed", lambda count: count == 0)
    page.wait_gone("[data-tab=calls] .dot")


def test_the_keypad_suggests_a_contact_and_dials(window, phone):
    page = window
    page.press("Control", "3")
    page.type("#num", "90x04")
    page.click("[data-k='5']")
    page.click("[data-k='1']")
    page.click("#bksp")
    assert page.script("return num.value;") == "90045"
    page.wait_text("#usematch", "Priya Raman")
    page.click("#usematch")
    page.press("Enter")
    assert phone.expect("dial")["to"] == "+447700900458"
    page.wait_text("#call .state", "ringing…")
    page.click("#hang")
    phone.expect("hangup")


def test_a_calls_page_dials_the_number_that_called_and_not_its_look_alike(window, phone):
    page = window
    phone.lists.add_contact("New York", "+1 212 555 0123")
    phone.lists.add_contact("Chicago", "+1 773 555 0199", "+1 312 555 0123")
    phone.lists.add_call("+13125550123", lists.INCOMING)
    phone.lists.changed("contacts")
    phone.lists.changed("calls")
    page.wait_text(".row", "Chicago")
    page.click(".row")
    page.click(".act[data-call]")
    assert phone.expect("dial")["to"] == "+13125550123"


def test_a_photo_that_comes_after_its_contact_takes_the_place_of_the_initials(unpaired, phone, desktop):
    page = unpaired
    phone.lists.add_contact("Ada Byron", sample.UNKNOWN, photo=pictures.portrait("Ada Byron"))
    phone.faults.ignore(t="photos_req")
    desktop.pair(phone)
    page.click("[data-tab=contacts]")
    page.wait_text(".avatar", "AB")
    phone.loop.call(phone.lists.on_photos_req, phone.expect("photos_req"))
    page.wait_text(".avatar[style*=kavex-photo]")


def test_a_long_list_is_searched_walked_and_returned_to(unpaired, phone, desktop):
    page = unpaired
    sample.fill_full(phone, contacts=2000, texts=0, calls=0)
    desktop.pair(phone)
    page.click("[data-tab=contacts]")
    page.wait_text(".row", "Ada")

    page.script("document.querySelector('.page').scrollTop = 1e6;")
    page.wait_text(".row", "Uma")
    assert len(page.texts(".row")) < 50
    place = page.script("return document.querySelector('.page').scrollTop;")
    page.click(".row:last-child")
    page.wait_text(".profile h2", "Uma")
    page.press("Escape")
    page.wait_text(".row", "Uma")
    assert page.script("return document.querySelector('.page').scrollTop;") == place

    page.press("Control", "f")
    page.type("#q", "901999")
    assert len(page.texts(".row")) == 1
    page.press("ArrowDown")
    page.press("Enter")
    page.wait_text(".profile .sub", "+44 7700 901999")
