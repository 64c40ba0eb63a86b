"""Having the desktop show a QR code for wireless debugging."""

import secrets


class Debugging:
    def __init__(self, phone):
        self._phone = phone
        self._id = None

    def show(self, **labels):
        """Returns the text of the code. `labels` are the message's "text" and "wd"."""
        self._id = secrets.token_hex(4)
        text = f"WIFI:T:ADB;S:kavex-{self._id};P:{secrets.token_hex(6)};;"
        self._phone.send("adb_qr", id=self._id, qr=text, **labels)
        return text

    def end(self, paired):
        self._phone.send("adb_qr_end", id=self._id, ok=paired)
