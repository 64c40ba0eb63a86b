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
from support.tray import Tray

GREETING = "Hello! This is the simulated phone. If you can hear me, the sound of a call works."


def users_screen_and_sound():
    """The part of the user's environment that the demo shares, with its paths made absolute."""
    runtime = Path(os.environ.get("XDG_RUNTIME_DIR", "/run"))
    shared = {"XAUTHORITY": f"{Path.home()}/.Xauthority", "PULSE_SERVER": f"unix:{runtime}/pulse/native"}
    shared |= {name: os.environ[name] for name in [*shared, "DISPLAY", "LANG"] if name in os.environ}
    if wayland := os.environ.get("WAYLAND_DISPLAY"):
        shared["WAYLAND_DISPLAY"] = str(runtime / wayland)
    return shared


def main():
    shared = users_screen_and_sound()
    if not shared.keys() & {"DISPLAY", "WAYLAND_DISPLAY"}:
        sys.exit("The demo needs a display.")
    for ending in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, signal.default_int_handler)
    with Network() as network, Computer(network) as computer, Phone(network) as phone:
        computer.env |= shared
        sample.fill(phone)
        phone.voice.source = speaking(GREETING)
        phone.calls.pick_up_after = 3
        with Keyring(computer), Dunst(computer), Tray(computer) as tray:
            ended, kavex = threading.Event(), Kavex(computer)
            console = Console(phone, tray, computer.downloads, kavex, on_quit=ended.set)
            kavex.on_end = console.kavex_ended
            kavex.start()
            threading.Thread(target=console.cmdloop, daemon=True).start()
            with contextlib.suppress(KeyboardInterrupt):
                ended.wait()
            kavex.stop()
            if kavex.failed:
                sys.exit(f"Kavex failed:\n{kavex.log()}")


if __name__ == "__main__":
    main()
