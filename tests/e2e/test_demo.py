"""The demo, started on a test computer as a user would start it."""

import os
import re
import signal
import subprocess
import sys
from pathlib import Path

from support.programs import ROOT, program
from support.waiting import PATIENCE, wait_until
from support.window import Window


def test_the_demo_opens_takes_words_and_leaves_nothing_behind(computer, screen, sound):
    env = {"PYTHONPATH": f"{ROOT}/tests", "KAVEX_BIN": str(program("kavex").parent)}
    demo = computer.spawn(sys.executable, "-u", "-m", "demo", env=env, stdin=subprocess.PIPE, bufsize=0)

    def printed(pattern):
        return wait_until(lambda: re.search(pattern, computer.log(sys.executable)), pattern)

    printed(r"Pairing code: \w{4}-\w{4}")
    picture = Path(printed(r"picture (.*\.png)")[1])
    assert picture.exists()
    Window(computer, "main").wait_shown()

    demo.stdin.write(b"ring\nend\ntext\nfile\nsent\naway\naway\npanel\n")
    printed("The phone is back")
    Window(computer, "panel").wait_shown()

    os.killpg(demo.pid, signal.SIGINT)
    assert demo.wait(PATIENCE) == 0
    assert "Traceback" not in computer.log(sys.executable)
    assert not picture.exists()
