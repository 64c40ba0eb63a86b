"""The shipped program with a full phone, against a bare WebKitGTK program: launch time and memory."""

from support.network import allow_namespaces

allow_namespaces()

import re
import statistics
import sys
import time
from pathlib import Path

from phone import sample
from phone.phone import Phone
from PIL import ImageGrab
from report import Report
from support.computer import Computer
from support.desktop import Desktop
from support.keyring import Keyring
from support.network import Network
from support.programs import family, program, stop
from support.screen import Dunst, Screen
from support.sound import Sound
from support.waiting import wait_until

RUNS = 5
SETTLING_SECONDS = 3
# Part of the centred window, where the list of calls is.
LIST_AREA = (530, 400, 910, 700)


def shows_calls(picture):
    darkest, lightest = picture.convert("L").getextrema()
    return darkest < 90 and lightest > 200


def shows_blue(picture):
    return picture.getpixel((0, 0)) == (0, 0, 255)


def shows_nothing(picture):
    return picture.getbbox() is None


def wait_for_screen(computer, test):
    wait_until(lambda: test(ImageGrab.grab(LIST_AREA, xdisplay=computer.env["DISPLAY"])), test.__name__)


def mebibytes(pid):
    """Of the process and its helpers, with each page that they share counted once."""
    rollups = (Path(f"/proc/{each}/smaps_rollup").read_text() for each in family(pid))
    return sum(int(re.search(r"^Pss: +(\d+)", text, re.MULTILINE)[1]) for text in rollups) / 1024


def launch(computer, path, is_drawn):
    wait_for_screen(computer, shows_nothing)
    began = time.monotonic()
    process = computer.spawn(path)
    wait_for_screen(computer, is_drawn)
    milliseconds = (time.monotonic() - began) * 1000
    time.sleep(SETTLING_SECONDS)
    memory = mebibytes(process.pid)
    stop(process)
    return milliseconds, memory


def medians(runs):
    return [statistics.median(figures) for figures in zip(*runs)]


def main():
    with Network() as network, Computer(network) as computer, Phone(network) as phone:
        with Screen(computer), Keyring(computer), Sound(computer), Dunst(computer):
            sample.fill_full(phone)
            with Desktop(computer) as desktop:
                desktop.pair(phone)
                for view in ("contacts", "calls", "threads"):
                    desktop.wait_view(view)
            ours, bare = [], []
            for _ in range(RUNS):
                ours.append(launch(computer, program("kavex"), shows_calls))
                bare.append(launch(computer, program("../bench/desktop/_bare"), shows_blue))

    (our_time, our_memory), (bare_time, bare_memory) = medians(ours), medians(bare)
    report = Report()
    report.at_most(2, "launch to the list of calls, full phone", "ms", our_time, bare_time)
    report.at_most(1.3, "memory of all processes, full phone", "MiB", our_memory, bare_memory)
    return report.exit_status


sys.exit(main())
