"""A gallery that shows 2,000 items against a new one, and what a pick or a transfer's progress redraws
in the window and in the panel."""

from support.network import allow_namespaces

allow_namespaces()

import statistics
import sys

from phone import PhoneFile, sample
from report import Report
from stage import Stage

LONG = 2000
PAGES_TIMED = 5
PICKS_TIMED = 21

HELPERS = """
    const $ = (selector) => document.querySelector(selector);
    const frame = () => new Promise(requestAnimationFrame);
    const task = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const cells = () => document.querySelectorAll(".pcell");
    const changes = (element, report) =>
        new MutationObserver(report).observe(element, {
            subtree: true, childList: true, attributes: true, characterData: true,
        });
"""

# From reaching the end of the list until the phone's next page is painted.
NEXT_PAGE = """
    await task(300);
    await frame();
    const grown = new Promise((resolve) => {
        const watcher = new MutationObserver(() => resolve(watcher.disconnect()));
        watcher.observe($("#plist"), { subtree: true, childList: true });
    });
    const start = performance.now();
    $("#pmore").scrollIntoView();
    await grown;
    await frame();
    await task();
    return { ms: performance.now() - start, cells: cells().length };
"""

PICK = """
    const cell = document.elementFromPoint(innerWidth / 4, innerHeight / 2 - 100).closest(".pcell");
    const times = [];
    let others = 0;
    changes($("#app"), (records) => {
        others += records.filter(({ target }) => target !== cell && !$("#pbar").contains(target)).length;
    });
    for (let round = 0; round < arguments[0]; round++) {
        await task(300);
        await frame();
        const start = performance.now();
        cell.click();
        await task();
        times.push(performance.now() - start);
    }
    return { times, others };
"""

WATCH_PROGRESS = """
    window.seen = { reports: 0, changes: 0 };
    changes($("#app"), (records) => (seen.changes += records.length));
    kavex.listen("kavex", ({ what }) => (seen.reports += what === "files"));
"""


# The panel's card, from the first report of a moving transfer until it ends. Only its title, bar and
# line may change: the card that holds them stays, and so does the rest of the panel.
WATCH_PANEL_PROGRESS = """
    const figures = ["#ft-title", "#ft-fill", "#ft-meta"].map($);
    const beside = ({ target }) => !figures.some((figure) => figure.contains(target));
    window.seen = { reports: 0, changes: 0 };
    const watcher = new MutationObserver((records) => (seen.changes += records.filter(beside).length));
    watcher.observe($("#panel"), { subtree: true, childList: true, attributes: true, characterData: true });
    kavex.listen("kavex", ({ what, data }) => {
        if (what !== "files") return;
        // The end of a transfer brings other buttons, which is no progress. Stopped here, the watcher
        // hears nothing of it: the page drew it in this same task, and records wait for its end.
        if (data?.stage === "moving") seen.reports += 1;
        else watcher.disconnect();
    });
"""


def next_pages_ms(page):
    return statistics.median(page.script(HELPERS + NEXT_PAGE)["ms"] for _ in range(PAGES_TIMED))


def picks(page):
    """The time of one pick, and how many nodes beside its cell and the bar all of them changed."""
    page.wait_text(".pcell img.in")
    page.script("await new Promise((resolve) => setTimeout(resolve, 2000));")  # for the thumbnails in view
    result = page.script(HELPERS + PICK, PICKS_TIMED)
    return statistics.median(result["times"]), result["others"]


def measure_gallery(report, page):
    page.click("[data-tab=files]")
    page.click("#phopen")
    short_pick, _ = picks(page)
    short_page = next_pages_ms(page)
    while page.script(HELPERS + NEXT_PAGE)["cells"] < LONG:
        pass
    long_page = next_pages_ms(page)
    report.at_most(2, "next page of a gallery, 2,000 shown against new", "ms", long_page, short_page)
    long_pick, others = picks(page)
    report.at_most(2, "picking a cell, 2,000 shown against 90", "ms", long_pick, short_pick)
    report.at_most(0, "other nodes changed by picks, against picks", "nodes", others, PICKS_TIMED)
    page.click("[data-back]")


def measure_progress(report, stage):
    page = stage.desktop.main
    stall = stage.phone.faults.stall(times=None, op="list")
    stage.phone.files.offer(PhoneFile("film.mp4", bytes(500_000_000)))
    page.click("#fyes")
    page.click("[data-tab=keypad]")
    page.wait("!document.querySelector('[data-tab=files] .dot, .anim-tab')")
    page.script(HELPERS + WATCH_PROGRESS)
    panel = stage.desktop.panel
    panel.wait("document.querySelector('#ft-fill')")
    panel.script(HELPERS + WATCH_PANEL_PROGRESS)
    stall.lift()
    stage.desktop.wait_view("files", stage="done")
    changes, reports = page.script("return [seen.changes, seen.reports];")
    report.at_most(0, "nodes changed on another tab, against reports", "nodes", changes, reports)
    changes, reports = panel.script("return [seen.changes, seen.reports];")
    report.at_most(0, "panel nodes changed by progress, against reports", "nodes", changes, reports)


def main():
    report = Report()
    with Stage() as stage:
        stage.phone.files.server.library = sample.photos(LONG + 1000)
        stage.desktop.pair(stage.phone)
        measure_gallery(report, stage.desktop.main)
        measure_progress(report, stage)
    return report.exit_status


if __name__ == "__main__":
    sys.exit(main())
