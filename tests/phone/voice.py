"""The other party of a call: what it says, and what it hears."""

import asyncio
import itertools
import struct
import time
from collections import Counter

import numpy

from phone import codecs, wire
from support import tones
from support.waiting import Inbox, wait_until


class Voice:
    def __init__(self, phone):
        self.phone = phone
        self.hertz = 440  # of the tone it sings; 0 is silence
        self.source = self._sing  # gives the samples from number `start` on: (start, count)
        self.codec = wire.OPUS
        self.frames_per_packet = 1
        self.heard = tones.Recording()
        self.arrivals = Counter()  # of the desktop's packets, by path: "ble", "relay" or "wifi"
        self.reports = Inbox()  # {"t": "vq", "in", "out"} and {"t": "rx", "bytes"}
        self.on_first_sound = None  # called on the phone's loop when a call's first audible frame arrives
        self._heard_sound = False
        self._opus = codecs.Opus()
        self._speaker = None

    def wait_for_tone(self, hertz):
        wait_until(lambda: tones.holds_tone(self.heard.latest(), hertz), f"{hertz} Hz at the phone")

    def wait_for_silence(self):
        def silent():
            return len(latest := self.heard.latest()) > 0 and not tones.is_audible(latest)

        wait_until(silent, "silence at the phone")

    def start(self):
        self.heard = tones.Recording()
        self._heard_sound = False
        self._opus = codecs.Opus()
        self._speaker = self.phone.loop.start(self._speak())

    def stop(self):
        if self._speaker:
            self._speaker.cancel()

    def packet_arrived(self, sealed, path):
        self.arrivals[path] += 1
        link = self.phone.link
        if not link or not (packet := link.session.open_audio(sealed)):
            return
        _kind, frames, report = wire.parse_voice_packet(packet)
        for frame in frames:
            pcm = self._opus.decode(frame)
            self.heard.append(pcm)
            self._notice(pcm)
        if report.startswith(b"vq"):
            packets_in, packets_out = struct.unpack_from("<II", report, 2)
            self.reports.put({"t": "vq", "in": packets_in, "out": packets_out})
        elif report.startswith(b"rx"):
            self.reports.put({"t": "rx", "bytes": int.from_bytes(report[2:], "little")})

    def _notice(self, pcm):
        if self._heard_sound or not tones.is_audible(numpy.frombuffer(pcm, numpy.int16)):
            return
        self._heard_sound = True
        if self.on_first_sound:
            self.on_first_sound()

    def _sing(self, start, count):
        return tones.tone(self.hertz, count, start)

    async def _speak(self):
        began, position = time.monotonic(), 0
        for sequence in itertools.count():
            encode = self._opus.encode if self.codec == wire.OPUS else codecs.ulaw
            starts = [position + index * codecs.FRAME for index in range(self.frames_per_packet)]
            frames = [encode(self.source(start, codecs.FRAME)) for start in starts]
            self._send(wire.voice_packet(sequence, self.codec, frames))
            position += len(frames) * codecs.FRAME
            await asyncio.sleep(began + position / tones.RATE - time.monotonic())

    def _send(self, packet):
        if link := self.phone.link:
            path = self.phone.wifi if self.phone.wifi.desktop else link
            path.send_audio(link.session.seal_audio(packet))
