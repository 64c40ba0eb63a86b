"""The phone's half of the handshake, and the sealed channels that come of it."""

import json
import os
import struct
from collections import Counter

from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from phone import wire
from phone.crypto import KeyPair, b64, hkdf, mac, unb64

_CONTROL_IN, _CONTROL_OUT, _AUDIO_IN, _AUDIO_OUT, _BULK_OUT = 1, 2, 3, 4, 5


def is_from_paired_desktop(hello, secret):
    return hello.get("k") == b64(mac(secret, b"kavex-key-id", unb64(hello["nc"]))[:8])


class Session:
    """Made from the desktop's "hello" and the secret of the two long-term keys; send it `hello_ok`."""

    def __init__(self, hello, secret):
        ours, nonce, theirs = KeyPair(), os.urandom(16), unb64(hello["e"])
        keys = hkdf(
            material=secret + ours.agree(theirs),
            salt=unb64(hello["nc"]) + nonce,
            info=b"kavex-ses" + theirs + ours.public,
            length=96,
        )
        self.hello_ok = {
            "t": "hello_ok",
            "e": b64(ours.public),
            "nc": b64(nonce),
            "mac": b64(mac(keys[64:], b"kvx-ok")),
        }
        self._receiving, self._sending = AESGCM(keys[:32]), AESGCM(keys[32:64])
        self._sent = Counter()
        self._last_control = 0
        self._audio_seen = set()

    def seal(self, message):
        counter, sealed = self._seal(_CONTROL_OUT, wire.to_json(message))
        return {"t": "x", "c": counter, "d": b64(sealed)}

    def seal_bulk(self, deflated):
        counter, sealed = self._seal(_BULK_OUT, deflated)
        return {"t": "xb", "c": counter, "d": b64(sealed), "z": 1}

    def seal_audio(self, packet):
        counter, sealed = self._seal(_AUDIO_OUT, packet)
        return struct.pack("<I", counter) + sealed

    def open(self, envelope):
        """The message inside, or None for a forged or repeated envelope."""
        if envelope["c"] <= self._last_control:
            return None
        if (plain := self._open(_CONTROL_IN, envelope["c"], unb64(envelope["d"]))) is None:
            return None
        self._last_control = envelope["c"]
        return json.loads(plain)

    def open_audio(self, packet):
        """The voice packet inside, or None for a forged one or the copy that came by a second path."""
        counter = int.from_bytes(packet[:4], "little")
        if counter in self._audio_seen or (plain := self._open(_AUDIO_IN, counter, packet[4:])) is None:
            return None
        self._audio_seen.add(counter)
        return plain

    def _seal(self, channel, plain):
        self._sent[channel] += 1
        return self._sent[channel], self._sending.encrypt(_nonce(channel, self._sent[channel]), plain, None)

    def _open(self, channel, counter, sealed):
        try:
            return self._receiving.decrypt(_nonce(channel, counter), sealed, None)
        except InvalidTag:
            return None


def _nonce(channel, counter):
    return struct.pack(">B3xQ", channel, counter)
