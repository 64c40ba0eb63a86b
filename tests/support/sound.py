"""A real PulseAudio whose speaker a test can hear and whose microphone it can speak into."""

import contextlib
import itertools
import signal
import subprocess
import threading
from contextlib import contextmanager

from support import tones
from support.computer import Service
from support.programs import stop
from support.waiting import wait_until

_SCRIPT = """
{speaker}
load-module module-null-sink sink_name=room rate=48000 norewinds=1
load-module module-remap-source source_name=microphone master=room.monitor
set-default-source microphone
load-module module-native-protocol-unix auth-anonymous=1 socket={socket}
"""
_SILENT_SPEAKER = "load-module module-null-sink sink_name=speaker rate=48000 norewinds=1"
_PASSED_SPEAKER = "load-module module-tunnel-sink sink_name=speaker server={server}"

_CHUNK = tones.RATE // 10
_RAW = ("--raw", "--format=s16le", "--channels=1", f"--rate={tones.RATE}", "--latency-msec=20")


class Sound(Service):
    """The default sink is "speaker"; the default source, "microphone", hears the sink "room".

    Given `passing_to`, the address of another sound server, the speaker plays on that one's default sink.
    """

    def __init__(self, computer, passing_to=None):
        super().__init__(computer)
        self._passing_to = passing_to

    def start(self):
        socket = self.computer.runtime / "sound"
        script = self.computer.folder / "sound.pa"
        speaker = _PASSED_SPEAKER.format(server=self._passing_to) if self._passing_to else _SILENT_SPEAKER
        script.write_text(_SCRIPT.format(speaker=speaker, socket=socket))
        socket.unlink(missing_ok=True)
        self._spawn(
            "pulseaudio", "-n", f"--file={script}", "--daemonize=no", "--exit-idle-time=-1",
            "--use-pid-file=no", "--disable-shm=yes", "--realtime=no", "--high-priority=no",
        )  # fmt: skip
        wait_until(socket.exists, "the sound server")
        # A passed-on speaker is there only once it has reached the other server.
        wait_until(lambda: "speaker" in self._sinks(), "the speaker")
        self.pactl("set-default-sink", "speaker")

    def freeze(self):
        """It keeps its socket, but answers nothing until `thaw`."""
        self._processes[-1].send_signal(signal.SIGSTOP)

    def thaw(self):
        self._processes[-1].send_signal(signal.SIGCONT)

    def pactl(self, *arguments):
        return self.computer.run("pactl", *arguments)

    def is_recording(self):
        """Whether some program has the microphone open."""
        return self._has_stream("sources", "microphone", "source-outputs")

    def is_playing(self):
        """Whether some program plays to the speaker."""
        return self._has_stream("sinks", "speaker", "sink-inputs")

    @contextmanager
    def speaking(self, hertz, device="room"):
        """Plays a tone into the microphone for the length of a `with` block."""
        path = self.computer.folder / f"{hertz}.raw"
        path.write_bytes(tones.tone(hertz, 180 * tones.RATE).tobytes())
        player = self.computer.spawn("pacat", *_RAW, f"--device={device}", path)
        try:
            yield
        finally:
            stop(player)

    @contextmanager
    def playing(self, source, device="room"):
        """Plays `source`, which gives the samples from number `start` on as `(start, count)`, for as long
        as a `with` block lasts."""
        player = self.computer.spawn("pacat", *_RAW, f"--device={device}", stdin=subprocess.PIPE)

        def play():
            # Writing waits while the server has enough, so the source is read at the pace of playing.
            with contextlib.suppress(OSError), player.stdin:
                for start in itertools.count(0, _CHUNK):
                    player.stdin.write(source(start, _CHUNK).tobytes())

        threading.Thread(target=play, daemon=True).start()
        try:
            yield
        finally:
            stop(player)

    @contextmanager
    def listening(self, device="speaker.monitor"):
        """Gives a `Recording` of the speaker that grows for the length of a `with` block."""
        recorder = self.computer.spawn("parec", *_RAW, f"--device={device}", stdout=subprocess.PIPE)
        recording = tones.Recording()

        def record():
            with recorder.stdout:
                while pcm := recorder.stdout.read1():
                    recording.append(pcm)

        threading.Thread(target=record, daemon=True).start()
        try:
            yield recording
        finally:
            stop(recorder)

    def _sinks(self):
        return [line.split("\t")[1] for line in self.pactl("list", "short", "sinks").splitlines()]

    def wait_for_tone(self, hertz):
        self._wait_to_hear(lambda sound: tones.holds_tone(sound, hertz), f"{hertz} Hz")

    def wait_for_sound(self):
        self._wait_to_hear(tones.is_audible, "any sound")

    def wait_for_silence(self):
        self._wait_to_hear(lambda sound: len(sound) > 0 and not tones.is_audible(sound), "silence")

    def _wait_to_hear(self, test, what):
        with self.listening() as recording:
            wait_until(lambda: test(recording.latest()), f"{what} on the speaker")

    def _has_stream(self, kind, name, streams):
        devices = [line.split("\t") for line in self.pactl("list", "short", kind).splitlines()]
        named = {device[0] for device in devices if device[1] == name}
        listed = self.pactl("list", "short", streams).splitlines()
        return any(stream.split("\t")[1] in named for stream in listed)
