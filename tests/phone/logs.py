"""Taking the desktop's event log, to pass it on to the maker."""

import secrets

from phone import wire
from phone.crypto import unb64
from phone.feature import Feature
from support.loop import on_loop
from support.waiting import Inbox


class Logs(Feature):
    def __init__(self, phone):
        super().__init__(phone)
        self.refusal = None  # a word to refuse an offered log with
        self.outcome = {"ok": True, "code": "K7Q-2MX"}  # the fields of "lg_done"
        self.taken = Inbox()  # {"text"} of each whole log
        self._id = None
        self._segments = []
        self._parts = []

    @on_loop
    def ask(self):
        self.phone.send("lg_ask", id=secrets.token_hex(2), name=self.phone.device["name"])

    def resume(self):
        if self._id:
            self._parts = []
            self.phone.send("lg_go", id=self._id, pg=len(self._segments))

    def on_lg_offer(self, offer):
        if self.refusal:
            self.phone.send("lg_no", id=offer["id"], why=self.refusal)
        else:
            self.phone.send("lg_ok", id=offer["id"], name=self.phone.device["name"])

    def on_lg_yes(self, message):
        if "pgs" in message:
            self._id, self._segments = message["id"], []
            self.resume()

    def on_lg_part(self, part):
        if (part["id"], part["pg"], part["i"]) != (self._id, len(self._segments), len(self._parts)):
            return
        self._parts.append(unb64(part["d"]))
        if part.get("cnt") == len(self._parts):
            self._segments.append(wire.inflate(b"".join(self._parts)))
            self._parts = []

    def on_lg_end(self, message):
        if message["id"] != self._id or message["pgs"] != len(self._segments):
            self.resume()
            return
        header, *newest_first = self._segments
        self.taken.put({"text": b"".join([header, *reversed(newest_first)]).decode()})
        self.phone.send("lg_done", id=self._id, **self.outcome)
        self._id = None

    def on_lg_stop(self, _message):
        self._id = None
