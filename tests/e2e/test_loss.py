"""However the link and the program come and go, nothing acknowledged is lost or reported falsely."""

import os
import random
import time
from collections import Counter

from phone import PhoneFile
from phone.sample import MAYA, MUM
from support.waiting import wait_until

ROUNDS = 60


def cut_link(phone, _kavex):
    phone.disconnect()


def lose_an_acknowledgement(phone, _kavex):
    phone.faults.ignore(t="ack")


def cut_before_a_result(phone, _kavex):
    phone.faults.cut(t="sms_status")


def cut_before_a_text(phone, _kavex):
    phone.faults.cut(t="sms")


def cut_file_channels(phone, _kavex):
    phone.files.server.cut_connections()


def restart_desktop(_phone, kavex):
    kavex.restart()


MISHAPS = [
    cut_link,
    lose_an_acknowledgement,
    cut_before_a_result,
    cut_before_a_text,
    cut_file_channels,
    restart_desktop,
]


def seeded_chance():
    seed = int(os.environ.get("KAVEX_SEED", random.randrange(1 << 32)))
    print(f"repeat the same mishaps with KAVEX_SEED={seed}")
    return random.Random(seed)


class Download:
    """A large file, offered anew whenever the desktop has given up on it."""

    def __init__(self, phone, kavex):
        self.phone, self.kavex = phone, kavex
        self.file = PhoneFile("holiday.mp4", os.urandom(40 << 20))
        self.reported = set()

    def keep_going(self):
        """Returns whether a transfer has just been reported done."""
        files = self.kavex.view("files")
        self.reported.update(files["saved"])
        if files["offer"] and not files["busy"]:
            self.kavex.command("files_accept")
        elif files["can_send"] and not files["busy"]:
            self.phone.files.offer(self.file)
        return files["stage"] == "done"

    def check(self):
        on_disk = {path.name: path for path in self.kavex.saved.iterdir()}
        assert self.reported and self.reported <= on_disk.keys()
        assert all(path.read_bytes() == self.file.content for path in on_disk.values()), on_disk.keys()


def test_texts_and_a_large_file_through_random_cuts_and_restarts(phone, linked):
    chance, download = seeded_chance(), Download(phone, linked)
    # Without the message log to mend them, lost texts stay lost and show.
    phone.faults.ignore(times=None, t="smslog_req")
    for number in range(ROUNDS):
        phone.texts.receive(MUM, f"in {number}")
        linked.command("send_sms", to=MAYA, body=f"out {number}")
        download.keep_going()
        time.sleep(chance.uniform(0, 0.03))  # lets a mishap strike at any stage of the above
        if chance.random() < 0.4:
            chance.choice(MISHAPS)(phone, linked)
        if number % 10 == 9:
            linked.wait_linked()

    phone.faults.lift_all()
    phone.faults.ignore(times=None, t="smslog_req")
    linked.restart()
    wait_until(lambda: not phone.texts.unacknowledged, "every acknowledgement")
    wait_until(download.keep_going, "the file")
    linked.restart()
    download.check()
    check_texts(phone, linked)

    phone.faults.lift_all()
    linked.wait_linked()
    phone.lists.changed("smslog")
    linked.wait_view("thread", lambda thread: all(text["id"].startswith("b") for text in thread), arg=MUM)
    check_texts(phone, linked)


def check_texts(phone, kavex):
    received = Counter(text["body"] for text in kavex.view("thread", MUM))
    assert received == Counter(f"in {number}" for number in range(ROUNDS))

    left = Counter(text["body"] for text in phone.texts.sent)
    assert max(left.values()) == 1
    states = [(f"out {number}", "sent" if left[f"out {number}"] else "failed") for number in range(ROUNDS)]
    shown = [(text["body"], text["status"]) for text in kavex.view("thread", MAYA)]
    assert sorted(shown) == sorted(states)
