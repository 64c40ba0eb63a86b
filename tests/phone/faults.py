"""The switches that make the phone misbehave."""

import threading

from support.waiting import has_fields


class Fault:
    """One rule. `hits` counts how often it has struck."""

    def __init__(self, action, times, fields, word=None):
        self.action, self.times, self.fields, self.word = action, times, fields, word
        self.hits = 0
        self.lifted = threading.Event()

    def lift(self):
        """Ends the rule and lets a stalled transfer go on."""
        self.lifted.set()


class Faults:
    """Each switch strikes the next `times` messages that have `fields`; None means every time.

        phone.faults.drop(t="sms_status")
        phone.faults.corrupt(op="get", off=8 << 20)
        stall = phone.faults.stall(op="put") ... stall.lift()

    Control messages are named by "t", requests to the file server by "op".
    """

    def __init__(self):
        self._lock = threading.Lock()
        self._rules = []

    def ignore(self, times=1, **fields):
        """A message from the desktop is recorded, but has no effect."""
        return self._add("ignore", times, fields)

    def drop(self, times=1, **fields):
        """A message to the desktop is never sent."""
        return self._add("drop", times, fields)

    def repeat(self, times=1, **fields):
        """A message to the desktop is sent twice, in an envelope each."""
        return self._add("repeat", times, fields)

    def replay(self, times=1, **fields):
        """The very same envelope is sent twice."""
        return self._add("replay", times, fields)

    def corrupt(self, times=1, **fields):
        """An envelope is damaged; a segment of a file no longer fits its hash."""
        return self._add("corrupt", times, fields)

    def cut(self, times=1, **fields):
        """The link closes in place of a message to the desktop; a channel closes amid a segment."""
        return self._add("cut", times, fields)

    def overrun(self, times=1, **fields):
        """A segment is followed by more bytes than were asked for, under a hash that covers them."""
        return self._add("overrun", times, fields)

    def stall(self, times=1, **fields):
        """A segment stops half-way, and any other request before its answer, until the fault is lifted."""
        return self._add("stall", times, fields)

    def refuse(self, word, times=1, **fields):
        """The file server answers with the error `word`."""
        return self._add("refuse", times, fields, word)

    def strikes(self, action, message):
        """The fault that does `action` to this message, if one does."""
        with self._lock:
            for rule in self._rules:
                spent = rule.lifted.is_set() or rule.hits == rule.times
                if rule.action == action and not spent and has_fields(message, rule.fields):
                    rule.hits += 1
                    return rule
        return None

    def lift_all(self):
        for rule in self._rules:
            rule.lift()

    def _add(self, *rule):
        with self._lock:
            self._rules.append(Fault(*rule))
            return self._rules[-1]
