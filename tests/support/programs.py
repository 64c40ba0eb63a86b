"""Finding the built programs, and ending those that a test started."""

import contextlib
import os
import re
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def program(name):
    """The path of one of our programs, in $KAVEX_BIN or else in the release build."""
    path = Path(os.environ.get("KAVEX_BIN", ROOT / "build/release/bin")).resolve() / name
    if not path.exists():
        raise FileNotFoundError(f"{path} is not built")
    return path


def stop(process):
    """Ends a process, by force if it takes too long, and returns its exit status."""
    process.terminate()
    try:
        return process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()


def family(pid):
    """A process and all its descendants."""
    children = []
    for path in Path(f"/proc/{pid}/task").glob("*/children"):
        with contextlib.suppress(OSError):  # the thread has just ended
            children += path.read_text().split()
    return [pid, *(descendant for child in children for descendant in family(int(child)))]


def command_name(pid):
    """The name of a process, as in "WebKitWebProcess" cut to 15 letters; None once it has ended."""
    with contextlib.suppress(OSError):
        return Path(f"/proc/{pid}/comm").read_text().rstrip("\n")
    return None


def resident_bytes(process):
    return _memory(process, "VmRSS")


def peak_bytes(process):
    """The most that has ever been resident."""
    return _memory(process, "VmHWM")


def _memory(process, name):
    status = Path(f"/proc/{process.pid}/status").read_text()
    return int(re.search(rf"^{name}:\s*(\d+) kB", status, re.MULTILINE)[1]) * 1024
