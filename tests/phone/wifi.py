"""The Wi-Fi path: call sound over UDP."""

import os

from phone.crypto import standard_b64
from phone.datagrams import DatagramSocket
from phone.feature import Feature
from support.loop import on_loop
from support.waiting import Inbox

HELLO, REPLY, AUDIO = b"KvW1\x01", b"KvW1\x02", b"KvW1\x03"


class WifiPath(Feature):
    """Offered for each call while the phone is on the local network."""

    def __init__(self, phone):
        super().__init__(phone)
        self.available = None  # True or False overrules that, as for Wi-Fi beside a Bluetooth link
        self.answers = True
        self.desktop = None  # the address that greeted us
        self.hellos = Inbox()  # {"good": the desktop's verdict on the path, or None}
        self._token = os.urandom(8)
        self._socket = DatagramSocket(phone.address, 0, self._on_datagram)

    @property
    def port(self):
        return self._socket.port

    @property
    def socket(self):
        return self._socket.socket

    @on_loop
    def offer(self, **fields):
        self.forget_desktop()
        if self.phone.lan.running if self.available is None else self.available:
            place = {"ip": [self.phone.address], "hot": [self.phone.lan.hotspot], "port": self.port}
            self.phone.send("wv_where", key=standard_b64(self._token), **place | fields)
        elif fields.get("probe"):
            self.phone.send("wv_where", probe=1, none=1)

    def forget_desktop(self):
        self.desktop = None

    def send_audio(self, packet):
        if self.answers:
            self._socket.send(AUDIO + packet, self.desktop)

    @on_loop
    def close(self):
        self._socket.close()

    def on_wv_probe(self, _message):
        self.offer(probe=1)

    def _on_datagram(self, datagram, sender):
        if datagram.startswith(HELLO + self._token):
            self.hellos.put({"good": bool(datagram[13]) if len(datagram) > 13 else None})
            if self.answers:
                self.desktop = sender
                self._socket.send(REPLY + self._token, sender)
        elif datagram.startswith(AUDIO) and sender == self.desktop:
            self.phone.voice.packet_arrived(datagram[len(AUDIO) :], "wifi")
