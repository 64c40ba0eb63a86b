"""The phone's contacts, call log and message log, served in pages; and the contacts' photos."""

import hashlib
import itertools
import random

from phone import wire
from phone.crypto import standard_b64
from phone.feature import Feature, now_ms
from support.loop import on_loop

INCOMING, OUTGOING, MISSED, DECLINED = 1, 2, 3, 5

_PAGE_BYTES = 48_000


class Lists(Feature):
    """`contacts`, `calls` and `smslog` hold rows in their wire form. After an edit, call `changed`."""

    def __init__(self, phone):
        super().__init__(phone)
        self.contacts, self.calls, self.smslog = [], [], []
        self.me = None
        self.photos = {}
        self.page_rows = None  # a limit, to get many pages from few rows
        self.shuffles_pages = False
        self._ids = itertools.count(1)

    def add_contact(self, name, *numbers, photo=None):
        """Each number is a text, or a pair of a text and its label. `photo` is a JPEG file."""
        self.contacts.append(self.card(str(next(self._ids)), name, *numbers, photo=photo))
        return self.contacts[-1]

    def card(self, contact_id, name, *numbers, photo=None):
        pairs = [[number, "Mobile"] if isinstance(number, str) else list(number) for number in numbers]
        card = {"id": contact_id, "n": name, "p": pairs}
        if photo:
            card["ph"] = hashlib.sha256(photo).hexdigest()[:16]
            self.photos[card["ph"]] = photo
        return card

    def add_call(self, number, kind=INCOMING, ts=None, seconds=0, sim=0):
        row = {"id": str(next(self._ids)), "num": number, "type": kind, "ts": ts or now_ms(), "dur": seconds}
        self.calls.append(row | {"sim": sim})
        return self.calls[-1]

    def add_text(self, number, body, out=False, ts=None, sim=0):
        row = {"id": str(next(self._ids)), "num": number, "body": body, "out": out, "ts": ts or now_ms()}
        self.smslog.append(row | {"sim": sim} | ({"dl": 1} if out else {}))
        return self.smslog[-1]

    @on_loop
    def changed(self, name):
        """Tells the desktop that the list "contacts", "calls" or "smslog" has changed."""
        self.phone.send(f"{name}_changed")

    def on_contacts_req(self, request):
        self._answer("contacts", request, self.contacts, **({"me": self.me} if self.me else {}))

    def on_calls_req(self, request):
        self._answer("calls", request, _newest_first(self.calls))

    def on_smslog_req(self, request):
        self._answer("smslog", request, _newest_first(self.smslog))

    def on_photos_req(self, request):
        for photo_hash in request["hs"]:
            if photo_hash in self.photos:
                self.phone.send_bulk("photo", h=photo_hash, img=standard_b64(self.photos[photo_hash]))

    def on_add_contact(self, request):
        self.add_contact(request["name"], request["to"])
        self.changed("contacts")

    def _answer(self, name, request, rows, **first_page):
        # The count after the colon tells the desktop that these rows are the whole list.
        version = f"{hashlib.sha256(wire.to_json([rows, first_page])).hexdigest()[:12]}:{len(rows)}"
        if request["v"] != version:
            self._send_pages(name, version, rows, first_page)
        elif name == "smslog":
            self.phone.send_bulk(name, v=version, pgs=1, pg=0, mode="add", list=[])
        else:
            self.phone.send(f"{name}_same")

    def _send_pages(self, name, version, rows, first_page):
        pages = list(enumerate(self._cut(rows)))
        if self.shuffles_pages:
            random.shuffle(pages)
        for number, page in pages:
            extra = first_page if number == 0 else {}
            self.phone.send_bulk(name, v=version, pgs=len(pages), pg=number, list=page, **extra)

    def _cut(self, rows):
        budget = min(_PAGE_BYTES, self.phone.link.capacity // 2) if self.phone.link else _PAGE_BYTES
        pages, used = [[]], 0
        for row in rows:
            size = len(wire.to_json(row))
            if pages[-1] and (used + size > budget or len(pages[-1]) == self.page_rows):
                pages.append([])
                used = 0
            pages[-1].append(row)
            used += size
        return pages


def _newest_first(rows):
    return sorted(rows, key=lambda row: row["ts"], reverse=True)
