"""The scenes of the floating panel."""

from phone import sample
from screenshots.files import holiday_files


def opened(stage):
    if not stage.desktop.panel_window.is_shown():
        stage.tray.click()
    stage.desktop.panel_window.wait_focused()
    return stage.desktop.panel


def fitted(page, selector):
    """Waits until an element is there, and the window has taken the height that the page asked for."""
    page.wait_text(selector)
    page.wait("""(({ offsetHeight }, main) => Math.abs(offsetHeight - innerHeight) <= 1
        && (main.scrollHeight - main.clientHeight <= 1 || innerHeight >= 580))
        (document.querySelector("#panel"), document.querySelector("main"))""")
    return page


def close(stage):
    stage.desktop.panel.invoke("panel_open_main")
    stage.desktop.main_window.wait_focused()


def unpaired(stage):
    yield "panel-unpaired", fitted(opened(stage), "#u-pair")
    close(stage)


def connected(stage):
    phone = stage.phone
    phone.texts.receive(sample.TOM, "Are you coming on Wednesday?")
    page = opened(stage)
    yield "panel", fitted(page, ".r-item .ubadge")
    page.type("#dial-in", "dan")
    page.press("ArrowDown")
    yield "panel-dial", fitted(page, ".sugg-row.hi")
    page.press("Escape")
    page.click("[data-reply]")
    page.type("#qr-in", "Count me in")
    yield "panel-reply", fitted(page, "#qr-in")
    page.press("Escape")
    close(stage)

    stall = phone.faults.stall(times=None, op="get")
    phone.files.offer(*holiday_files())
    page.wait_text("#ft-yes")
    yield "panel-offer", fitted(opened(stage), "#ft-yes")
    page.click("#ft-yes")
    page.wait("parseInt(document.querySelector('#ft-fill')?.style.width) > 20")
    yield "panel-receiving", fitted(page, "#ft-fill")
    stall.lift()
    page.click("#ft-ok")


def call(stage):
    page, phone = opened(stage), stage.phone
    phone.calls.ring(sample.PRIYA)
    yield "panel-ringing", fitted(page, "#c-ans")
    stage.desktop.command("answer")
    yield "panel-call", fitted(page, ".c-timer")
    phone.calls.end(ask=1)
    yield "panel-call-ended", fitted(page, "#c-hyes")
    stage.desktop.command("heard", ok=True)
    page.wait_gone(".call-stage")
    close(stage)


def disconnected(stage):
    yield "panel-disconnected", fitted(opened(stage), ".warn-box")
