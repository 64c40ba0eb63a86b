"""The scenes of the Files tab and of browsing the phone."""

from phone import PhoneFile, sample
from screenshots.window import wait_for

THUMBNAILS_IN_VIEW = """[...document.querySelectorAll(".pcell img")]
    .every((picture) => picture.matches(".in") || picture.getBoundingClientRect().top > innerHeight)"""


# The network that a phone makes when this computer and it share none. Nothing listens at its address,
# so the transfer waits for this computer to join.
HOTSPOT = {"ssid": "DIRECT-Aurora 8", "pass": "x7Kq-29fL-m3Ta", "ip": ["127.0.0.1"]}


def holiday_files():
    return [PhoneFile("Lake at dawn.mp4", bytes(6_400_000)), *sample.photos(5)]


def transfer(stage):
    page, phone = stage.desktop.main, stage.phone
    page.click("[data-tab=files]")
    wait_for(page, "#fdrop")
    yield "files", page
    stall = phone.faults.stall(op="get", len=lambda length: length > 1_000_000 or length < 0)
    phone.files.offer(*holiday_files())
    wait_for(page, "#fyes")
    yield "files-offer", page
    page.click("#fyes")
    page.wait("parseInt(document.querySelector('.fpct')?.textContent) > 20")
    yield "files-receiving", page
    stall.lift()
    wait_for(page, ".fcard.ok")
    yield "files-done", page
    phone.files.answer = HOTSPOT
    phone.files.offer(*holiday_files())
    page.click("#fyes")
    wait_for(page, ".fjoin")
    yield "files-joining", page
    page.click("#fstop")
    wait_for(page, "#fdrop")
    phone.files.answer = {"err": "hotspot_failed"}
    phone.files.offer(*holiday_files())
    page.click("#fyes")
    wait_for(page, ".fcard.bad")
    yield "files-failed", page
    phone.files.answer = {}
    page.click("#fok")


def browsing(stage):
    page, phone = stage.desktop.main, stage.phone
    phone.files.allow(photo="no")
    phone.settle()
    page.click("#phopen")
    wait_for(page, ".pempty")
    yield "browse-not-allowed", page
    phone.files.allow(photo="all")
    page.click("[data-i='1']")
    page.shift_click("[data-i='4']")
    page.wait(THUMBNAILS_IN_VIEW)
    yield "browse-photos", page
    page.click("#pclear")
    page.click("[data-kind=video]")
    wait_for(page, ".pdur")
    page.wait(THUMBNAILS_IN_VIEW)
    yield "browse-videos", page
    page.click("[data-kind=file]")
    page.click(".pfile")
    yield "browse-files", page
    page.click("[data-back]")
