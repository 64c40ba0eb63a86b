"""The phone's one call."""

import uuid
from dataclasses import dataclass, field

from phone import lists
from phone.feature import Feature, now_ms
from support.loop import on_loop


@dataclass
class Call:
    id: str
    number: str
    outgoing: bool
    sim: int = 0
    extra: dict = field(default_factory=dict)  # further fields of its "ring"
    started: int = field(default_factory=now_ms)
    on_desktop: bool = False  # the desktop carries its sound
    answered: int | None = None


class Calls(Feature):
    """While the desktop carries a call, `phone.voice` speaks and listens."""

    def __init__(self, phone):
        super().__init__(phone)
        self.call = None
        self.pick_up_after = None  # seconds until a dialled number answers; None waits for `pick_up`
        self.failure = None  # a word, such as "no_service", for dialling to fail with

    @on_loop
    def ring(self, number, **fields):
        """A call comes in. Returns its id."""
        self.call = Call(str(uuid.uuid4()), number, outgoing=False, extra=fields)
        self.resume()
        return self.call.id

    @on_loop
    def pick_up(self):
        """The number that the desktop dialled answers."""
        if self.call and not self.call.answered:
            self.call.answered = now_ms()
            self.phone.send("answered", id=self.call.id)

    @on_loop
    def end(self, **fields):
        """The other side hangs up; `fields`, such as `why` and `ask`, go into the "end" message."""
        self._finish(lists.MISSED, **fields)

    def resume(self):
        if call := self.call:
            if not call.on_desktop:
                self.phone.send("ring", id=call.id, num=call.number, **call.extra)
                return
            self.phone.send("connected", id=call.id)
            self.phone.wifi.offer()

    def on_answer(self, message):
        if self._is_about_the_call(message) and not self.call.on_desktop:
            self.call.answered = now_ms()
            self._hand_to_desktop()

    def on_dial(self, message):
        if self.failure or self.call:
            self.phone.send("call_failed", id=message["id"], err=self.failure or "busy")
            return
        self.call = Call(message["id"], message["to"], outgoing=True, sim=message.get("sim", 0))
        self._hand_to_desktop()
        self.phone.send("call_state", id=self.call.id, s="ringing")
        if self.pick_up_after is not None:
            self.loop.later(self.pick_up_after, self.pick_up)

    def on_hangup(self, message):
        if self._is_about_the_call(message):
            self._finish(lists.DECLINED)
        else:
            self.phone.send("end", id=message["id"])

    def on_calls_seen(self, mark):
        self.phone.send("calls_seen", **{key: value for key, value in mark.items() if key != "t"})

    def _is_about_the_call(self, message):
        return self.call and self.call.id == message["id"]

    def _hand_to_desktop(self):
        self.call.on_desktop = True
        self.phone.voice.start()
        self.resume()

    def _finish(self, kind_if_unanswered, **fields):
        call, self.call = self.call, None
        self.phone.voice.stop()
        self.phone.wifi.forget_desktop()
        self.phone.send("end", id=call.id, **fields)
        kind = lists.OUTGOING if call.outgoing else lists.INCOMING if call.answered else kind_if_unanswered
        seconds = (now_ms() - call.answered) // 1000 if call.answered else 0
        self.phone.lists.add_call(call.number, kind, call.started, seconds, call.sim)
        self.phone.lists.changed("calls")
