"""The server's end of one sealed connection for files."""

import json
import os
import socket
import struct

from cryptography.hazmat.primitives.ciphers.aead import AESGCM, ChaCha20Poly1305

from phone import wire
from phone.crypto import mac

JSON, DATA = 1, 2
MAX_DATA = 512 << 10
# The handshake does not say how long the id is, so all of a server's ids have one length.
ID_LENGTH = 16

_MAGIC = b"KvF1"


class FileChannel:
    """Blocks. A closed connection, or a peer without the key, raises ConnectionError."""

    def __init__(self, connection, transfers):
        self._connection = connection
        self._sent = self._received = 0
        hello = self._read(len(_MAGIC) + ID_LENGTH + 16)
        magic, name, theirs, ours = hello[:4], hello[4:-16], hello[-16:], os.urandom(16)
        self.transfer = transfers.get(name.decode(errors="replace"))
        if magic != _MAGIC or not self.transfer:
            raise ConnectionError("no such transfer")
        key = self.transfer.key
        connection.sendall(_MAGIC + ours + mac(key, b"S", name, theirs, ours))
        if self._read(32) != mac(key, b"C", name, theirs, ours):
            raise ConnectionError("wrong proof")
        cipher = ChaCha20Poly1305 if self.transfer.cipher == "chacha" else AESGCM
        self._receiving = cipher(mac(key, b"c2s", theirs, ours))
        self._sending = cipher(mac(key, b"s2c", theirs, ours))

    def receive(self):
        """The next frame: a dictionary for a JSON frame, bytes for data."""
        sealed = self._read(int.from_bytes(self._read(4), "big"))
        plain = self._receiving.decrypt(_nonce(self._received), sealed, None)
        self._received += 1
        return json.loads(plain[1:]) if plain[0] == JSON else plain[1:]

    def reply(self, **message):
        self._send(JSON, wire.to_json(message))

    def send_data(self, data):
        for start in range(0, len(data), MAX_DATA):
            self._send(DATA, data[start : start + MAX_DATA])

    def _send(self, kind, payload):
        sealed = self._sending.encrypt(_nonce(self._sent), bytes([kind]) + payload, None)
        self._sent += 1
        self._connection.sendall(wire.length_prefixed(sealed))

    def _read(self, count):
        data = self._connection.recv(count, socket.MSG_WAITALL)
        if len(data) < count:
            raise ConnectionError("closed")
        return data


def _nonce(counter):
    return struct.pack(">4xQ", counter)
