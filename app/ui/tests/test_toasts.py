"""Where the window's short notices stand: over no control, and in the way of no click."""

from phone import sample

# The controls under any toast once every entrance has ended, and "pointer" if a toast would take a click.
COVERED = """
    const [selectors] = arguments;
    const ends = (animation) => animation.effect.getComputedTiming().endTime !== Infinity;
    await Promise.allSettled(document.getAnimations().filter(ends).map((animation) => animation.finished));
    await new Promise(requestAnimationFrame);
    await new Promise(requestAnimationFrame);
    const toasts = [...document.querySelectorAll(".toast")].map((toast) => toast.getBoundingClientRect());
    if (!toasts.length) throw new Error("no toast to measure");
    const over = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const covered = (element) => toasts.some((toast) => over(toast, element.getBoundingClientRect()));
    const hit = ({ x, y, width, height }) => document.elementFromPoint(x + width / 2, y + height / 2);
    const found = selectors.filter((selector) => [...document.querySelectorAll(selector)].some(covered));
    return toasts.some((toast) => hit(toast)?.closest(".toast")) ? [...found, "pointer"] : found;
"""


def covered(page, *controls):
    return page.script(COVERED, controls)


def test_a_toast_stands_above_the_tab_bar_and_the_composer_and_lets_them_be_used(window, phone):
    page = window
    phone.texts.receive(sample.TOM, "Running late, start without me")
    page.wait_text(".toast", "Running late")
    assert covered(page, ".tabbar .nav") == []
    page.click("[data-tab=messages]")
    page.wait_text(".title", "Messages")

    page.wait_gone(".toast")
    page.click(".row")
    page.wait_text(".thead")
    phone.texts.receive(sample.TOM, "Actually, I'm here already. Where are you sitting?")
    page.wait_text(".toast", "I'm here already")
    assert covered(page, "#body", "#sendbtn", "#emojibtn") == []
    page.click("#emojibtn")
    page.wait_text("#emojipanel")
    assert covered(page, "#body", "#sendbtn", "#emojipanel button") == []
    page.type("#body", "By the window")
    page.click("#sendbtn")
    phone.expect("send_sms")


def test_a_microphone_notice_stands_above_the_call_s_buttons(window, phone, sound):
    page = window
    sound.pactl("unload-module", "module-remap-source")
    phone.calls.ring(sample.PRIYA)
    page.click("#accept")
    page.wait_text(".toast", "No audio input")
    assert covered(page, "#call .ctrl") == []
    page.click("#kp")
    page.wait_text("#call .mini")
    assert covered(page, "#call .ctrl", "#call .mini button") == []
    page.click("#hang")
    phone.expect("hangup")
