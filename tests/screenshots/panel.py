"""The scenes of the floating panel."""

from phone import sample
from screenshots.files import HOTSPOT, holiday_files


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


def dragged_over(page, on):
    """Tells the page what the shell tells it while files are dragged over its window."""
    page.script("dispatchEvent(new CustomEvent('kavex:kavex', { detail: { ev: 'drag', on: arguments[0] } }));", on)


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
    dragged_over(page, True)
    yield "panel-drop", fitted(page, "#drop-overlay:not([hidden])")
    dragged_over(page, False)
    close(stage)

    stall = phone.faults.stall(times=None, op="get")
    phone.files.offer(*holiday_files())
    page.wait_text("#ft-yes")
    yield "panel-offer", fitted(opened(stage), "#ft-yes")
    page.click("#ft-yes")
    page.wait("parseInt(document.querySelector('#ft-fill')?.style.width) > 20")
    yield "panel-receiving", fitted(page, "#ft-fill")
    stall.lift()
    yield "panel-done", fitted(page, ".ft-card.ok")
    page.click("#ft-ok")

    phone.files.answer = HOTSPOT
    phone.files.offer(*holiday_files())
    page.wait_text("#ft-yes")
    opened(stage)
    page.click("#ft-yes")
    yield "panel-joining", fitted(page, ".ft-kv")
    page.click("#ft-stop")
    page.wait_gone(".ft-card")
    phone.files.answer = {}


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
