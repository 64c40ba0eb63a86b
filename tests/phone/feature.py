"""What the phone's abilities have in common."""

import time


def now_ms():
    return time.time_ns() // 1_000_000


class Feature:
    """One ability of the phone. A method `on_<type>` takes the desktop's sealed messages of that type."""

    def __init__(self, phone):
        self.phone = phone
        self.loop = phone.loop

    def resume(self):
        """A new session has begun: say again whatever the desktop may have missed."""
