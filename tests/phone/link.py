"""One connection to a desktop, whatever carries it."""

import json

from phone import wire
from support.loop import on_loop


class Link:
    """A transport supplies `_write_frame`, `_write_audio` and `_hang_up`, and reports what arrives.

    `kind` is "lan", "ble" or "relay". `frames` keeps every control frame as it came.
    """

    kind = None

    def __init__(self, phone, value_size):
        self.phone = phone
        self.loop = phone.loop
        self.value_size = value_size
        self.frames = []
        self.open = True
        self.session = None
        self._reassembler = wire.Reassembler()
        phone.links.append(self)

    @property
    def capacity(self):
        """The length of the longest message that can be sent."""
        return wire.MAX_FRAGMENTS * wire.piece_size(self.value_size)

    @on_loop
    def send_plain(self, message):
        for frame in wire.frames_of(message, self.value_size):
            self.send_frame(frame)

    @on_loop
    def send_frame(self, frame):
        if self.open:
            self._write_frame(frame)

    @on_loop
    def send_audio(self, packet):
        if self.open:
            self._write_audio(packet)

    @on_loop
    def close(self):
        if self.open:
            self.ended()
            self._hang_up()

    def frame_arrived(self, frame):
        self.frames.append(frame)
        try:
            message = json.loads(frame)
        except ValueError:
            return
        if isinstance(message, dict) and (whole := self._reassembler.accept(message)):
            self.phone.message_arrived(self, whole)

    def audio_arrived(self, packet):
        self.phone.voice.packet_arrived(packet, self.kind)

    def ended(self):
        self.open = False
        self.session = None
