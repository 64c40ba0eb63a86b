"""Finding the built programs, and ending those that a test started."""

import os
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


def resident_bytes(process):
    pages = Path(f"/proc/{process.pid}/statm").read_text().split()[1]
    return int(pages) * os.sysconf("SC_PAGE_SIZE")
