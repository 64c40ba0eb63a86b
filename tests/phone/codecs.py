"""The two voice codecs, for 20 ms frames of 16 kHz mono sound."""

import ctypes

import numpy

from support.tones import RATE

FRAME = RATE // 50

_VOIP = 2048
_LONGEST_FRAME = 6 * FRAME
_opus = ctypes.CDLL("libopus.so.0")


class Opus:
    """One encoder and one decoder, with their state in memory that Python owns."""

    def __init__(self):
        self._encoder = ctypes.create_string_buffer(_opus.opus_encoder_get_size(1))
        self._decoder = ctypes.create_string_buffer(_opus.opus_decoder_get_size(1))
        _check(_opus.opus_encoder_init(self._encoder, RATE, 1, _VOIP))
        _check(_opus.opus_decoder_init(self._decoder, RATE, 1))

    def encode(self, samples):
        # Small enough that four frames fit one Bluetooth notification.
        packet = ctypes.create_string_buffer(48)
        length = _check(
            _opus.opus_encode(self._encoder, samples.tobytes(), len(samples), packet, len(packet))
        )
        return packet.raw[:length]

    def decode(self, frame):
        pcm = ctypes.create_string_buffer(2 * _LONGEST_FRAME)
        count = _check(_opus.opus_decode(self._decoder, frame, len(frame), pcm, _LONGEST_FRAME, 0))
        return pcm.raw[: 2 * count]


def _check(result):
    if result < 0:
        raise ValueError(f"Opus error {result}")
    return result


def ulaw(samples):
    """G.711 µ-law at 8 kHz. Every other sample is dropped, which is good enough for tones."""
    samples = samples[::2].astype(int)
    magnitude = numpy.minimum(numpy.abs(samples), 32635) + 0x84
    exponent = numpy.log2(magnitude).astype(int) - 7
    mantissa = (magnitude >> (exponent + 3)) & 0x0F
    return (~((samples < 0) << 7 | exponent << 4 | mantissa)).astype(numpy.uint8).tobytes()
