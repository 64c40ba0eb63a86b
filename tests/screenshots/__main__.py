import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from phone import sample
from screenshots import files, panel, window
from stage import Stage

# The language and theme of each set of pictures.
LOOKS = {"light": ("en", "light"), "dark": ("en", "dark"), "persian": ("fa", "light")}

# In this order: `pairing` brings the phone, and `trouble` takes it away.
SCENES = [
    panel.unpaired,
    window.pairing,
    window.calls_and_contacts,
    window.messages,
    window.call,
    window.settings,
    files.transfer,
    files.browsing,
    panel.connected,
    panel.call,
    window.trouble,
    panel.disconnected,
]

SETTLE = """
    const ends = (animation) => animation.effect.getComputedTiming().endTime !== Infinity;
    await new Promise(requestAnimationFrame);
    await Promise.allSettled(document.getAnimations().filter(ends).map((animation) => animation.finished));
    for (let frames = 0; frames < 3; frames++) await new Promise(requestAnimationFrame);
"""


def choose_look(desktop, language, theme):
    desktop.main.script("Object.assign(localStorage, arguments[0]);", {"lang": language, "theme": theme})
    desktop.main.reload()


def photograph(look, folder):
    with Stage() as stage:
        desktop = stage.desktop
        stage.computer.run("xdotool", "mousemove", "0", "0")  # or a tooltip may cover the picture
        sample.fill(stage.phone)
        choose_look(desktop, *LOOKS[look])
        for scene in SCENES:
            for name, page in scene(stage):
                page.script(SETTLE)
                path = folder / f"{name}-{look}.png"
                (desktop.main_window if page is desktop.main else desktop.panel_window).photograph(path)
                print(path, flush=True)


def main(folder):
    folder.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor() as pool:
        for run in [pool.submit(photograph, look, folder) for look in LOOKS]:
            run.result()


if __name__ == "__main__":
    main(Path(sys.argv[1]))
