import contextlib
import os
import signal
import sys
import threading
from pathlib import Path

from demo.console import Console
from demo.kavex import Kavex
from demo.speech import speaking
from phone import Phone, sample
from support.computer import Computer
from support.keyring import Keyring
from support.network import Network
from support.screen import Dunst
from support.sound import Sound
from support.tray import Tray

GREETING = "Hello! This is the simulated phone. If you can hear me, the sound of a call works."
MICROPHONE = "This is the computer's microphone, speaking to the phone."


def users_screen():
    """The part of the user's environment that the demo shares, with its paths made absolute."""
    runtime = _users_runtime()
    shared = {"XAUTHORITY": f"{Path.home()}/.Xauthority"}
    shared |= {name: os.environ[name] for name in [*shared, "DISPLAY", "LANG"] if name in os.environ}
    if wayland := os.environ.get("WAYLAND_DISPLAY"):
        shared["WAYLAND_DISPLAY"] = str(runtime / wayland)
    return shared


def users_sound_server():
    """The address of the user's sound server, or None when there is none to be seen."""
    if address := os.environ.get("PULSE_SERVER"):
        return address
    socket = _users_runtime() / "pulse/native"
    return f"unix:{socket}" if socket.exists() else None


def _users_runtime():
    return Path(os.environ.get("XDG_RUNTIME_DIR", "/run"))


def main():
    shared = users_screen()
    if not shared.keys() & {"DISPLAY", "WAYLAND_DISPLAY"}:
        sys.exit("The demo needs a display.")
    for ending in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, signal.default_int_handler)
    with Network() as network, Computer(network) as computer, Phone(network) as phone:
        computer.env |= shared
        sample.fill(phone)
        phone.voice.source = speaking(GREETING)
        phone.calls.pick_up_after = 3
        with (
            Sound(computer, passing_to=users_sound_server()) as sound,
            sound.playing(speaking(MICROPHONE)),
            Keyring(computer),
            Dunst(computer),
            Tray(computer) as tray,
        ):
            ended, kavex = threading.Event(), Kavex(computer)
            console = Console(phone, tray, computer.downloads, kavex, on_quit=ended.set)
            kavex.on_end, phone.voice.on_first_sound = console.kavex_ended, console.phone_hears
            kavex.start()
            threading.Thread(target=console.cmdloop, daemon=True).start()
            with contextlib.suppress(KeyboardInterrupt):
                ended.wait()
            kavex.stop()
            if kavex.failed:
                sys.exit(f"Kavex failed:\n{kavex.log()}")


if __name__ == "__main__":
    main()
