"""What a test can do with the running program, with or without its windows."""

from support.waiting import PATIENCE, has_fields, wait_until


class Installation:
    """Builds on the `command` and `view` that a subclass brings."""

    def wait_view(self, name, test=bool, /, arg="", timeout=PATIENCE, **fields):
        """Waits until a view passes `test` and has `fields`, and returns it.

        For example `wait_view("call", state="active")`, or `wait_view("calls", lambda rows: len(rows) == 3)`.
        """
        seen = None

        def arrived():
            nonlocal seen
            seen = self.view(name, arg)
            return test(seen) and has_fields(seen or {}, fields)

        try:
            wait_until(arrived, timeout=timeout)
        except TimeoutError:
            raise TimeoutError(f"waited for the view {name!r} {fields or ''}; it is {seen!s:.2000}") from None
        return seen

    def wait_linked(self):
        """Waits until the session is secure and the phone serves."""
        return self.wait_view("link", gate=True)

    def pair(self, phone):
        """Pairs by the text of the phone's QR code, and waits until the phone has sent its lists."""
        syncs = len(phone.received.all(t="smslog_req"))
        self.command("pair_text", text=phone.pairing.show().text)
        wait_until(lambda: len(phone.received.all(t="smslog_req")) > syncs, "the pairing and the first sync")
        return self.wait_linked()
