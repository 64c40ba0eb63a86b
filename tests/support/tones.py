"""Making and recognising tones, as 16-bit mono samples at the rate of a call."""

import numpy

RATE = 16000
_AUDIBLE = 300


def tone(hertz, count, start=0, amplitude=8000, rate=RATE):
    """`count` samples of a sine, beginning with sample number `start`."""
    seconds = numpy.arange(start, start + count) / rate
    return (amplitude * numpy.sin(2 * numpy.pi * hertz * seconds)).astype(numpy.int16)


def is_audible(samples):
    return len(samples) > 0 and numpy.sqrt(numpy.mean(numpy.square(samples, dtype=float))) > _AUDIBLE


def pitch(samples):
    """The strongest frequency in hertz, or None for silence."""
    if not is_audible(samples):
        return None
    spectrum = numpy.abs(numpy.fft.rfft(samples * numpy.hanning(len(samples))))
    return numpy.argmax(spectrum) * RATE / len(samples)


def holds_tone(samples, hertz):
    heard = pitch(samples)
    return heard is not None and abs(heard - hertz) < 15


class Recording:
    """Sound that one thread appends while another listens."""

    _WINDOW = RATE * 3 // 10

    def __init__(self):
        self._bytes = bytearray()

    def append(self, pcm):
        self._bytes += pcm

    def samples(self):
        return numpy.frombuffer(self._bytes[: len(self._bytes) & ~1], numpy.int16)

    def latest(self):
        """The last 300 ms, or nothing while there is less."""
        end = len(self._bytes) & ~1
        start = end - 2 * self._WINDOW
        return numpy.frombuffer(self._bytes[start:end] if start >= 0 else b"", numpy.int16)
