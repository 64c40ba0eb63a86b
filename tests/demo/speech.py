"""A voice for the simulated caller."""

import io
import subprocess
import wave

import numpy

from support.tones import RATE


def speaking(text):
    """A source for `Voice` that says `text` again and again."""
    spoken = subprocess.run(["espeak-ng", "--stdout", text], capture_output=True, check=True).stdout
    with wave.open(io.BytesIO(spoken)) as file:
        step = file.getframerate() / RATE
        samples = numpy.frombuffer(file.readframes(len(spoken)), numpy.int16)
    speech = numpy.interp(numpy.arange(0, len(samples), step), numpy.arange(len(samples)), samples)
    loop = numpy.concatenate([numpy.zeros(RATE), speech, numpy.zeros(2 * RATE)]).astype(numpy.int16)
    return lambda start, count: loop.take(range(start, start + count), mode="wrap")
