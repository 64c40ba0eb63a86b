"""The program without its window, beside a full phone: at rest, and in a call over the Wi-Fi path."""

from support.network import Network, allow_namespaces

allow_namespaces()

import re
import statistics
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from contextlib import ExitStack, contextmanager
from pathlib import Path
from types import SimpleNamespace

import numpy

from _sender import INTERVAL, Sender
from phone import Phone, codecs, sample, wifi, wire
from report import Report
from support import tones
from support.computer import Computer
from support.headless import Headless
from support.keyring import Keyring
from support.programs import stop
from support.sound import Sound
from support.waiting import wait_until

CALL_SECONDS = 60
IDLE_SECONDS = 10
BEEPS = 15
PACKETS_A_SECOND = round(1 / INTERVAL)
LISTS = ["contacts", "calls", "smslog"]


@contextmanager
def linked(full):
    with ExitStack() as stack:
        network = stack.enter_context(Network())
        computer = stack.enter_context(Computer(network))
        stack.enter_context(Keyring(computer))
        sound = stack.enter_context(Sound(computer))
        phone = stack.enter_context(Phone(network))
        kavex = stack.enter_context(Headless(computer, "--keyring", env={"KAVEX_LOG": "kavex_app=debug"}))
        if full:
            sample.fill_full(phone)
        kavex.pair(phone)
        for name in LISTS:
            phone.expect(f"{name}_req")
        phone.settle()
        yield SimpleNamespace(computer=computer, sound=sound, phone=phone, kavex=kavex)


@contextmanager
def call(rig, seconds):
    """The caller beeps in the first fifth of every second. Gives the time of the first packet."""
    phone, opus, datagrams = rig.phone, codecs.Opus(), []
    for number in range((seconds + 30) * PACKETS_A_SECOND):
        hertz = 1000 if number % PACKETS_A_SECOND < PACKETS_A_SECOND // 5 else 0
        frame = opus.encode(tones.tone(hertz, codecs.FRAME, number * codecs.FRAME))
        packet = wire.voice_packet(number, wire.OPUS, [frame])
        datagrams.append(wifi.AUDIO + phone.link.session.seal_audio(packet))

    phone.voice.start = lambda: None  # the sender speaks in its place
    phone.calls.ring(sample.UNKNOWN)
    rig.kavex.wait_view("call", state="ringing")
    rig.kavex.command("answer")
    desktop = wait_until(lambda: phone.wifi.desktop, "the Wi-Fi path")
    with rig.sound.speaking(300), Sender(phone.wifi.socket, desktop, datagrams) as sender:
        yield sender.began
        rig.kavex.command("hangup")
        wait_until(lambda: not rig.sound.is_recording(), "the end of the call")


def underruns(rig, meanwhile):
    with call(rig, CALL_SECONDS) as began:
        while time.monotonic() < began + CALL_SECONDS:
            meanwhile(rig)
    return int(re.findall(r"call sound: (\d+) underruns", rig.kavex.log())[-1])


def rest(_rig):
    time.sleep(0.5)


def sync_and_save(rig):
    lists, state = rig.phone.lists, rig.kavex.data / "state.bin"
    saved = state.stat().st_mtime_ns
    lists.add_contact(f"New {saved}", sample.MAYA)
    lists.add_call(sample.MAYA)
    lists.add_text(sample.MAYA, f"Text {saved}")
    rig.phone.received.clear()
    rig.kavex.events.clear()
    for name in LISTS:
        lists.changed(name)
    for name in LISTS:
        rig.phone.expect(f"{name}_req")
    wait_until(lambda: state.stat().st_mtime_ns != saved, "a save")


def delay_ms(rig):
    """From sending a beep's first packet to that beep on the speaker; the median."""
    raw = ["--raw", "--format=s16le", "--channels=1", f"--rate={tones.RATE}", "--latency-msec=2"]
    ear = rig.computer.spawn("parec", *raw, "--device=speaker.monitor", stdout=subprocess.PIPE)
    delays, last_loud = [], 0
    with call(rig, BEEPS) as began:
        while time.monotonic() < began + BEEPS:
            samples = numpy.frombuffer(ear.stdout.read1(), numpy.int16)
            now, loud = time.monotonic(), numpy.flatnonzero(numpy.abs(samples) > 2000)
            if len(loud) and now - last_loud > 0.5:
                delays.append((now - (len(samples) - loud[0]) / tones.RATE - began) % 1)
            last_loud = now if len(loud) else last_loud
    stop(ear)
    return 1000 * statistics.median(delays)


def wake_ups(process):
    statuses = "".join(path.read_text() for path in Path(f"/proc/{process.pid}/task").glob("*/status"))
    return sum(map(int, re.findall(r"^voluntary_ctxt_switches:\s*(\d+)", statuses, re.MULTILINE)))


def main():
    report = Report()
    with linked(full=True) as rig:
        time.sleep(3)  # for the save that follows the first sync
        before = wake_ups(rig.kavex.process)
        time.sleep(IDLE_SECONDS)
        rate = (wake_ups(rig.kavex.process) - before) / IDLE_SECONDS
        report.at_most(1, "linked and idle: wake-ups / limit", "1/s", rate, 8)
        report.at_most(1, "linked and idle: resident / limit", "MiB", rig.kavex.resident_bytes() / 2**20, 48)
        report.at_most(1, "voice packet to speaker / limit", "ms", delay_ms(rig), 100)
    # Both calls at once, so that a stall of the whole machine hits them alike.
    with linked(full=True) as full, linked(full=False) as empty, ThreadPoolExecutor(2) as pool:
        busy, calm = pool.map(underruns, [full, empty], [sync_and_save, rest])
    report.at_most(1, "underruns in a call: syncing / empty stores", "", busy, calm)
    return report.exit_status


if __name__ == "__main__":
    sys.exit(main())
