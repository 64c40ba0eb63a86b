"""Reading, writing and deleting texts in the main window."""

from phone import sample
from phone.feature import now_ms

LEFT_BELOW = "(({ scrollHeight, scrollTop, clientHeight }) => scrollHeight - scrollTop - clientHeight)(msgs)"


def open_conversation(page, name):
    page.click("[data-tab=messages]")
    page.type("#q", name)
    page.wait_text(".row", name)
    page.click(".row")
    page.wait_text(".thead", name)


def test_a_text_is_read_answered_retried_and_deleted(window, phone):
    page = window
    phone.texts.receive(sample.TOM, "Are you coming?")
    page.wait_text("[data-tab=messages] .dot", "1")
    open_conversation(page, "Tom")
    phone.expect("sms_seen")
    page.wait_gone("[data-tab=messages] .dot")

    phone.texts.failure = "no_service"
    page.type("#body", " On my way")
    page.press("Shift", "Enter")
    page.click("#emojibtn")
    page.click("[data-emoji='😎']")
    page.press("Enter")
    page.wait_text(".msg.fail", "Not sent")
    assert page.script("return body.value;") == ""
    phone.texts.failure = None
    page.click("[data-retry]")
    page.wait_text(".msg:last-child", "Delivered")
    assert [text["body"] for text in phone.texts.sent] == ["On my way\n😎"]

    page.click(".msg:last-child .bubble")
    page.click(".msg:last-child .delmsg")
    page.click("[data-ok]")
    phone.expect("sms_del")
    page.wait_text(".msg:last-child", "Are you coming?")

    page.click("#delconv")
    page.wait_text(".sheet", "also deleted on the SIM phone")
    page.press("Shift", "Tab")
    page.press("Enter")  # on Cancel
    page.wait_gone(".sheet")
    page.click("#delconv")
    page.press("Enter")
    assert "thread" in phone.expect("sms_del")
    page.wait_text(".empty", "No messages yet")


def test_a_name_is_never_taken_for_a_number_and_a_draft_outlives_the_spelling(window, phone):
    page = window
    phone.texts.receive("O2", "Your code is 482913")
    open_conversation(page, "O2")
    page.wait_text(".composer.off", "can't reply")
    assert not page.texts("[data-call]")
    page.click("[data-otp]")
    page.wait_text(".toast", "Copied")
    page.click("[data-back]")

    page.click("#newmsg")
    page.type("#sheetin", "Bob 2")
    page.press("Enter")
    page.wait_text(".sheet [role=alert]")
    assert page.script("return sheetin.value;") == "Bob 2"
    page.script("sheetin.value = '';")
    page.type("#sheetin", "07700 900342")
    page.press("Enter")
    page.wait_text(".thead", "Mum")

    page.type("#body", "Half a thought")
    page.press("Escape")  # does not leave a conversation in which something is written
    page.click("[data-back]")
    page.press("Control", "f")
    page.press("Escape")
    open_conversation(page, "Mum")
    assert page.script("return body.value;") == "Half a thought"


def test_a_reader_who_scrolled_back_is_moved_only_by_their_own_text(window, phone):
    page = window
    for index in range(150):
        phone.lists.add_text(sample.MUM, f"Line {index}.", ts=now_ms() - (150 - index) * 1000)
    phone.lists.changed("smslog")
    open_conversation(page, "Mum")
    page.wait_text(".bubble", "Line 149.")
    page.wait(f"{LEFT_BELOW} < 2")
    page.wait("(msgs.scrollTop = 0, msgs.innerText.includes('tomatoes'))")

    page.script("msgs.scrollTop = 900;")
    phone.texts.receive(sample.TOM, "Elsewhere")
    phone.texts.receive(sample.MUM, "Here")
    page.wait_text(".bubble", "Here")
    assert page.script("return msgs.scrollTop;") == 900

    page.type("#body", "Mine")
    page.press("Enter")
    page.wait_text(".bubble", "Mine")
    page.wait(f"{LEFT_BELOW} < 2")


def test_the_page_holds_still_while_an_input_method_composes(window, phone, desktop):
    page = window
    open_conversation(page, "Tom")
    compose = "body.dispatchEvent(new CompositionEvent(arguments[0], { bubbles: true }));"
    page.script(compose, "compositionstart")
    phone.texts.receive(sample.TOM, "Meanwhile")
    page.wait_text(".toast", "Meanwhile")
    desktop.view("thread", sample.TOM)
    assert "Meanwhile" not in page.texts(".bubble")
    page.script(compose, "compositionend")
    page.wait_text(".bubble", "Meanwhile")


def test_back_to_a_list_that_got_shorter_shows_its_rows(window, phone):
    page = window
    for index in range(60):
        phone.lists.add_text(f"+4477009018{index:02}", "Hello")
    phone.lists.changed("smslog")
    page.click("[data-tab=messages]")
    page.wait("(document.querySelector('.page').scrollTop = 1e6, document.querySelector('.page').scrollTop > 3000)")
    page.wait_text(".row", "Mum")
    page.click(".row:last-child")
    page.click("[data-back]")
    page.press("Control", "f")
    page.type("#q", "Mum")

    page.click("[data-tab=contacts]")
    page.click(".row")
    page.click("[data-msg]")
    page.wait_text(".thead")
    page.click("[data-back]")
    page.wait_text(".row", "Mum")
