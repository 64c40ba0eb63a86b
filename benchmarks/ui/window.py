"""The main window with 5,000 contacts against the same with 50, and its cost while hidden."""

from support.network import allow_namespaces

allow_namespaces()

import contextlib
import statistics
import sys
import time

from phone import sample
from report import Report
from stage import Stage

ROUNDS = 21
IDLE_SECONDS = 20

# Each action runs at the start of a frame, so that no waiting for one is counted. The task after a frame's
# callbacks runs once that frame is painted.
PAINT_TIMES = """
    const frame = () => new Promise(requestAnimationFrame);
    const $ = (selector) => document.querySelector(selector);
    const times = [];
    for (let round = 0; round < arguments[0]; round++) {
        PREPARE;
        await new Promise((resolve) => setTimeout(resolve, 100));
        await frame();
        const start = performance.now();
        ACTION;
        await new Promise((resolve) => setTimeout(resolve));
        times.push(performance.now() - start);
    }
    return times;
"""

TYPE = "$('#q').value = TEXT; $('#q').dispatchEvent(new Event('input', { bubbles: true }))"

WATCH_FOR_TEXT = """
    window.painted = new Promise((resolve) => {
        const watcher = new MutationObserver(() => {
            if (!document.querySelector("#pane .row").textContent.includes(arguments[0])) return;
            watcher.disconnect();
            requestAnimationFrame(() => setTimeout(() => resolve(Date.now())));
        });
        watcher.observe(document.body, { subtree: true, childList: true, characterData: true });
    });
"""


def paint_ms(page, prepare, action):
    script = PAINT_TIMES.replace("PREPARE", prepare).replace("ACTION", action)
    return statistics.median(page.script(script, ROUNDS))


def tab_switch_ms(page):
    return paint_ms(page, "$('[data-tab=keypad]').click()", "$('[data-tab=contacts]').click()")


def keystroke_ms(page):
    page.click("[data-tab=contacts]")
    return paint_ms(page, TYPE.replace("TEXT", "''"), TYPE.replace("TEXT", "'eio'[round % 3]"))


def arriving_text_ms(page, phone):
    """From the phone sending a text to the list of conversations showing it."""
    page.click("[data-tab=messages]")
    times = []
    for index in range(ROUNDS):
        body = f"Text number {index}."
        page.script(WATCH_FOR_TEXT, body)
        start = time.time() * 1000
        phone.texts.receive(f"+44 7700 9{index:05}", body)
        times.append(page.script("return window.painted;") - start)
        page.script("document.querySelector('#toasts').replaceChildren();")
    return statistics.median(times)


def cpu_ns(pids):
    """By each process's own clock, which keeps the time of the threads that have ended."""
    return sum(time.clock_gettime_ns(~pid << 3 | 2) for pid in pids)  # the id that clock_getcpuclockid gives


def idle_cpu_ms(desktop):
    """The processor time of the quietest second. The web view tidies up for a while after any work."""
    seconds, pids = [], desktop.pids()
    for _ in range(IDLE_SECONDS):
        before = cpu_ns(pids)
        time.sleep(1)
        seconds.append((cpu_ns(pids) - before) / 1e6)
    return min(seconds)


def hidden_and_blank_cpu_ms(desktop):
    # With the endless animations of a computer that has a GPU, which is where they could run on unseen.
    desktop.main.script("document.documentElement.classList.remove('software');")
    desktop.main.invoke("window_hide")
    desktop.main_window.wait_hidden()
    hidden = idle_cpu_ms(desktop)
    desktop.main.script("document.body.style.display = 'none';")
    return hidden, idle_cpu_ms(desktop)


@contextlib.contextmanager
def linked(contacts):
    with Stage() as stage:
        sample.fill_full(stage.phone, contacts=contacts)
        stage.desktop.pair(stage.phone)
        stage.desktop.wait_view("contacts", lambda rows: len(rows) == contacts)
        stage.desktop.wait_view("threads")
        yield stage


def paint_figures(stage):
    page = stage.desktop.main
    return {
        "tab switch": tab_switch_ms(page),
        "keystroke in a search": keystroke_ms(page),
        "arriving text": arriving_text_ms(page, stage.phone),
    }


def main():
    report = Report()
    with linked(contacts=50) as stage:
        few = paint_figures(stage)
    with linked(contacts=5000) as stage:
        for name, figure in paint_figures(stage).items():
            report.at_most(2, f"{name}, 5,000 contacts against 50", "ms", figure, few[name])
        hidden, blank = hidden_and_blank_cpu_ms(stage.desktop)
        # Both figures are the runtime's tick and little else; the allowance is for their noise.
        report.at_most(1.25, "hidden window against a blank page, CPU", "ms/s", hidden, blank)
    return report.exit_status


if __name__ == "__main__":
    sys.exit(main())
