"""Texts to and from the phone's network, and their read and deleted state."""

import hashlib
import itertools
import secrets

from phone.feature import Feature
from support.loop import on_loop


class Texts(Feature):
    def __init__(self, phone):
        super().__init__(phone)
        self.sent = []  # each "send_sms" that left on the SIM, once
        self.unacknowledged = {}  # "sms" messages by id, repeated in each session until the desktop answers
        self.failure = None  # a word, such as "no_service", for sending to fail with
        self.deletion_refusal = None  # a word, such as "no_perm", to refuse deletions with
        self._results = {}
        self._sequence = itertools.count(1)

    @on_loop
    def receive(self, number, body, **fields):
        """A text comes in from the network. Returns the "sms" message that tells the desktop."""
        row = self.phone.lists.add_text(number, body, ts=fields.get("ts"))
        message = {"id": _new_id(), "from": number, "body": body, "ts": row["ts"], "row": row["id"], "sim": 0}
        message |= fields
        self.unacknowledged[message["id"]] = message
        self.phone.send("sms", **message)
        return message

    @on_loop
    def write(self, number, body):
        """The owner sends a text on the phone itself."""
        row = self.phone.lists.add_text(number, body, out=True)
        self.phone.send("sms_out", id=_new_id(), to=number, body=body, ts=row["ts"], sim=0)

    @on_loop
    def read_elsewhere(self, message):
        """Another desktop has read a text that `receive` returned. Returns the "sq" to be answered."""
        return self._share("sms_seen", ids=[message["id"]])

    @on_loop
    def hide_elsewhere(self, message):
        """Another desktop has deleted a text that `receive` returned. Returns the "sq" to be answered."""
        return self._share("sms_hide", rows=[{"b": message["row"], "ts": message["ts"], "out": 0}])

    def resume(self):
        for message in self.unacknowledged.values():
            self.phone.send("sms", **message)
        for text_id in list(self._results)[-50:]:
            self._report(text_id)

    def on_ack(self, message):
        self.unacknowledged.pop(message["id"], None)

    def on_send_sms(self, message):
        text_id = message["id"]
        if text_id not in self._results:
            self._results[text_id] = self._send(message)
        self._report(text_id)

    def on_sms_seen(self, message):
        self.phone.send("sms_st_ok", op=message["op"])

    on_sms_hide = on_sms_seen

    def on_sms_del(self, request):
        if self.deletion_refusal:
            self.phone.send("sms_del_done", op=request["op"], why=self.deletion_refusal, gone=0, left=1)
            return
        log = self.phone.lists.smslog
        before = len(log)
        log[:] = [row for row in log if not _is_target(row, request)]
        self.phone.send("sms_del_done", op=request["op"], gone=before - len(log), left=0)
        self.phone.lists.changed("smslog")

    def _send(self, message):
        if self.failure:
            return {"ok": False, "err": self.failure}
        self.sent.append(message)
        row = self.phone.lists.add_text(message["to"], message["body"], out=True, sim=message.get("sim", 0))
        return {"ok": True, "row": row["id"]}

    def _report(self, text_id):
        result = self._results[text_id]
        self.phone.send("sms_status", id=text_id, **result)
        if result["ok"]:
            self.phone.send("sms_dlv", id=text_id, **result)

    def _share(self, kind, **items):
        number = next(self._sequence)
        self.phone.send(kind, sq=number, **items)
        return number


def _new_id():
    return f"m-{secrets.token_hex(6)}"


def _is_target(row, request):
    if "thread" in request:
        return _same_number(row["num"], request["thread"]) and int(row["id"]) <= request["up_row"]
    fingerprint = hashlib.sha256(row["body"].encode()).hexdigest()[:24]
    by_row = any((each["b"], each["ts"]) == (row["id"], row["ts"]) for each in request.get("rows", []))
    by_content = any(
        each["fp"] == fingerprint and each["out"] == row["out"] and _same_number(each["num"], row["num"])
        for each in request.get("live", [])
    )
    return by_row or by_content


def _same_number(one, other):
    tails = ["".join(filter(str.isalnum, number))[-9:] for number in (one, other)]
    return tails[0] == tails[1]
