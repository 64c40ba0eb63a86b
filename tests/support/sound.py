"""A real PulseAudio whose speaker a test can hear and whose microphone it can speak into."""

import signal
import subprocess
import threading
from contextlib import contextmanager

from support import tones
from support.computer import Service
from support.programs import stop
from support.waiting import wait_until

_SCRIPT = """
load-module module-null-sink sink_name=speaker rate=48000 norewinds=1
load-module module-null-sink sink_name=room rate=48000 norewinds=1
load-module module-remap-source source_name=microphone master=room.monitor
set-default-sink speaker
set-default-source microphone
load-module module-native-protocol-unix auth-anonymous=1 socket={socket}
"""

_RAW = ("--raw", "--format=s16le", "--channels=1", f"--rate={tones.RATE}", "--latency-msec=20")


class Sound(Service):
    """The default sink is "speaker"; the default source, "microphone", hears the sink "room"."""

    def start(self):
        socket = self.computer.runtime / "sound"
        script = self.computer.folder / "sound.pa"
        script.write_text(_SCRIPT.format(socket=socket))
        socket.unlink(missing_ok=True)
        self._spawn(
            "pulseaudio", "-n", f"--file={script}", "--daemonize=no", "--exit-idle-time=-1",
            "--use-pid-file=no", "--disable-shm=yes", "--realtime=no", "--high-priority=no",
        )  # fmt: skip
        wait_until(socket.exists, "the sound server")

    def freeze(self):
        """It keeps its socket, but answers nothing until `thaw`."""
        self._processes[-1].send_signal(signal.SIGSTOP)

    def thaw(self):
        self._processes[-1].send_signal(signal.SIGCONT)

    def pactl(self, *arguments):
        return self.computer.run("pactl", *arguments)

    def is_recording(self):
        """Whether some program has the microphone open."""
        sources = [line.split("\t") for line in self.pactl("list", "short", "sources").splitlines()]
        microphones = {source[0] for source in sources if source[1] == "microphone"}
        streams = self.pactl("list", "short", "source-outputs").splitlines()
        return any(stream.split("\t")[1] in microphones for stream in streams)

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

    def wait_for_tone(self, hertz):
        self._wait_to_hear(lambda sound: tones.holds_tone(sound, hertz), f"{hertz} Hz")

    def wait_for_sound(self):
        self._wait_to_hear(tones.is_audible, "any sound")

    def wait_for_silence(self):
        self._wait_to_hear(lambda sound: len(sound) > 0 and not tones.is_audible(sound), "silence")

    def _wait_to_hear(self, test, what):
        with self.listening() as recording:
            wait_until(lambda: test(recording.latest()), f"{what} on the speaker")
