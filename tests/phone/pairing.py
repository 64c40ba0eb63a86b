"""Showing a pairing offer, and accepting the desktop that comes with it."""

import io
import os
from dataclasses import dataclass

import qrcode

from phone import typed_code
from phone.crypto import b64, mac, unb64
from support.loop import on_loop


@dataclass(frozen=True)
class Offer:
    secret: bytes
    text: str  # what the QR code says
    code: str  # what the user may type instead

    def picture(self):
        """The QR code as a PNG file."""
        png = io.BytesIO()
        qrcode.make(self.text, box_size=6).save(png)
        return png.getvalue()


class Pairing:
    def __init__(self, phone):
        self.phone = phone
        self.loop = phone.loop
        self.offer = None
        self.full = False  # another desktop holds the place, so this one must ask to replace it
        self.code_refusal = None  # a word, such as "locked", to refuse typed codes with
        self._exchanges = {}

    @on_loop
    def show(self):
        """Makes a new offer, good for one pairing. It names an address if the phone is on the network."""
        phone, secret = self.phone, os.urandom(16)
        keys = f"{b64(phone.key.public)}:{b64(secret)}"
        form = f"lan1:{keys}:{phone.lan.port}:{phone.address}" if phone.lan.running else f"v1:{keys}"
        self.offer = Offer(secret, f"bridgepair:{form}", typed_code.new_code())
        return self.offer

    def clear_pair(self, message, link):
        if not self.offer or unb64(message["mac"]) != self._expected_mac(message, link):
            link.send_plain({"t": "pair_err", "err": "bad token"})
        elif self.full and message.get("replace") != 1:
            link.send_plain({"t": "peer_full", "kind": message["kind"]})
        else:
            self.offer = None
            self.phone.trust(unb64(message["pub"]))
            link.send_plain({"t": "pair_ok"})

    def clear_pc1(self, message, link):
        if self.code_refusal or not self.offer:
            link.send_plain({"t": "pc_err", "err": self.code_refusal or "closed"})
            return
        self._exchanges[link] = typed_code.Exchange(self.offer.code, unb64(message["e"]))
        link.send_plain({"t": "pc2", "e": b64(self._exchanges[link].share)})

    def clear_pc3(self, message, link):
        exchange = self._exchanges.pop(link)
        if unb64(message["mac"]) == exchange.expected_proof:
            link.send_plain({"t": "pc4", "d": b64(exchange.seal(self.offer.text))})
        else:
            link.send_plain({"t": "pc_err", "err": "wrong"})

    def _expected_mac(self, message, link):
        keys = unb64(message["pub"]) + self.phone.key.public
        if link.kind != "lan":
            return mac(self.offer.secret, keys)
        replace = bytes([message.get("replace", 0)])
        return mac(self.offer.secret, b"kavex-lan-pair-v1", keys, replace, message["kind"].encode())
