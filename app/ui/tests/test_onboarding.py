"""From the first start to the tabs, and back."""

from phone import pictures
from support.desktop import Desktop


def test_a_typed_code_is_checked_before_it_is_sent_and_then_pairs(unpaired, phone):
    page, code = unpaired, phone.pairing.show().code
    page.type("#code", code[:4].lower())
    page.press("Enter")
    page.wait_text("#code-note", "8 letters and digits")
    page.type("#code", "O")
    page.wait_text("#code-note", "never has 0, 1, O")
    assert not phone.received.all(t="pc1")

    page.press("Backspace")
    page.type("#code", code[4:])
    page.press("Enter")
    page.wait_text(".chip", "Connected to SIM phone")
    page.wait_text(".empty", "No calls yet")


def test_a_picture_pairs_in_place_of_another_computer_until_the_phone_is_forgotten(unpaired, phone, computer):
    page, picture = unpaired, computer.home / "code.png"
    picture.write_bytes(pictures.landscape(0))
    # The file field is there from the start, but a picture counts only once the runtime has answered.
    page.wait_text("#choose")
    page.type("#file", str(picture))
    page.wait_text(".err", "No Kavex code was found")

    phone.pairing.full = True
    picture.write_bytes(phone.pairing.show().picture())
    page.type("#file", str(picture))
    page.click("#pair-replace")
    page.wait_text(".chip", "Connected to SIM phone")

    page.click("[data-tab=settings]")
    page.click("#forget")
    page.click("[data-ok]")
    phone.expect("unpaired")
    page.wait_text(".lead", "on this computer")


def test_a_missing_service_is_pointed_out_once(sound, keyring, phone, desktop):
    page = desktop.main
    desktop.pair(phone)
    page.wait_text("#perm-notif", "Open Settings")
    page.wait_text("#perm-mic", "✓")
    page.wait_text("#perm-done", "Later")
    page.click("#perm-done")
    page.wait_text(".title", "Calls")

    desktop.restart()
    desktop.main.wait_text(".title", "Calls")


def test_without_a_keyring_service_the_window_says_that_nothing_is_saved(computer, screen, sound, keyring, dunst, phone):
    keyring.stop()
    with Desktop(computer) as desktop:
        page = desktop.main
        desktop.pair(phone)
        page.wait_text(".storebox", "no keyring service on this computer, so nothing is saved until one runs")
        keyring.start()
        page.click("#store-retry")
        page.wait_gone(".storebox")

    keyring.stop()
    with Desktop(computer) as desktop:
        desktop.main.wait_text(".storebox", "so it can't see your paired phone, and nothing is saved until one runs")
        notes = desktop.main.invoke("log_lines")
        assert any("storage: no keyring service runs, the saved pairing waits" in note for note in notes), notes


def test_a_mac_has_its_own_words_keys_and_title_bar(computer, screen, sound, keyring, dunst, phone):
    with Desktop(computer, platform="mac") as desktop:
        page = desktop.main
        page.wait_text(".steps", "Add a Mac")
        assert page.texts("kbd") == ["⌘", "V"]
        assert page.texts("#titlebar > *") == ["Kavex"]

        desktop.pair(phone)
        page.wait_text(".title", "Calls")
        page.press("Control", "4")
        assert page.texts(".title") == ["Calls"]
        page.press("Meta", "2")
        page.wait_text(".title", "Contacts")
