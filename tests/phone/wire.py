"""How messages and voice become the bytes of a link."""

import json
import os
import struct
import zlib

from phone.crypto import b64

MAX_FRAGMENTS = 200
ULAW, OPUS = 0, 1


def to_json(message):
    return json.dumps(message, separators=(",", ":"), sort_keys=True, ensure_ascii=False).encode()


def length_prefixed(frame):
    return struct.pack(">I", len(frame)) + frame


def deflate(data):
    return zlib.compress(data, wbits=-15)


def inflate(data):
    return zlib.decompress(data, wbits=-15)


def piece_size(value_size):
    """How many characters of a message one fragment carries."""
    return value_size - 100 if value_size > 360 else max(30, min(120, value_size - 100))


def frames_of(message, value_size):
    """The message as one frame if that fits `value_size`, or else as fragments."""
    frame = to_json(message)
    if len(frame) <= value_size:
        return [frame]
    text, size, group = frame.decode(), piece_size(value_size), b64(os.urandom(6))
    pieces = [text[start : start + size] for start in range(0, len(text), size)]
    return [
        to_json({"t": "frag", "k": group, "i": index, "n": len(pieces), "d": piece})
        for index, piece in enumerate(pieces)
    ]


class Reassembler:
    def __init__(self):
        self._groups = {}

    def accept(self, message):
        """The whole message, or None while some of its fragments are missing."""
        if message.get("t") != "frag":
            return message
        pieces = self._groups.setdefault(message["k"], {})
        pieces[message["i"]] = message["d"]
        if len(pieces) < message["n"]:
            return None
        del self._groups[message["k"]]
        return json.loads("".join(pieces[index] for index in range(message["n"])))


def voice_packet(sequence, kind, frames):
    header = struct.pack("<HBB", sequence % 65536, kind, len(frames))
    return header + b"".join(struct.pack("<H", len(frame)) + frame for frame in frames)


def parse_voice_packet(packet):
    """The kind, the frames and what follows them, which in a packet without frames is a report."""
    _sequence, kind, count = struct.unpack_from("<HBB", packet)
    frames, rest = [], packet[4:]
    for _ in range(count):
        end = 2 + int.from_bytes(rest[:2], "little")
        frames.append(rest[2:end])
        rest = rest[end:]
    return kind, frames, rest
