"""Waiting on conditions instead of on the clock."""

import threading
import time

# Seconds. Only a failing test waits this long, so it is sized for the slowest machine.
PATIENCE = 60


def wait_until(condition, what=None, timeout=PATIENCE):
    """Polls `condition` until it gives something true, and returns that."""
    deadline = time.monotonic() + timeout
    while not (result := condition()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited {timeout} s for {what or _whereabouts(condition)}")
        time.sleep(0.02)
    return result


def _whereabouts(function):
    code = getattr(function, "__code__", None)
    return f"the condition at {code.co_filename}:{code.co_firstlineno}" if code else repr(function)


def has_fields(item, fields):
    """Whether `item` holds every one of `fields`; a function in place of a value tests the value."""
    return all(
        key in item and (wanted(item[key]) if callable(wanted) else item[key] == wanted)
        for key, wanted in fields.items()
    )


class Inbox:
    """Messages that another thread delivers, kept for a test to wait on and look through."""

    def __init__(self):
        self._arrival = threading.Condition()
        self._all = []
        self._untaken = []

    def put(self, message):
        with self._arrival:
            self._all.append(message)
            self._untaken.append(message)
            self._arrival.notify_all()

    def all(self, **fields):
        """Every message so far that has `fields`, taken or not."""
        with self._arrival:
            return [message for message in self._all if has_fields(message, fields)]

    def take(self, timeout=PATIENCE, **fields):
        """Waits for the oldest message with `fields` that no earlier `take` has returned."""
        with self._arrival:
            if not (found := self._arrival.wait_for(lambda: self._pop(fields), timeout)):
                latest = "\n".join(str(message)[:200] for message in self._all[-10:])
                raise TimeoutError(f"waited {timeout} s for {fields}; the latest were:\n{latest}")
            return found

    def clear(self):
        with self._arrival:
            self._all.clear()
            self._untaken.clear()

    def _pop(self, fields):
        for index, message in enumerate(self._untaken):
            if has_fields(message, fields):
                return self._untaken.pop(index)
        return None
