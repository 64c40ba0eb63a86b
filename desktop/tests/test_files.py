"""The three ways by which a user hands files over: a drag, the launcher's icon and the file dialog."""

from support.desktop import APP_ID
from support.programs import program
from support.waiting import wait_until


def test_a_picture_dragged_onto_the_window_pairs(computer, desktop, phone):
    def pointer(*arguments):
        computer.run("xdotool", *arguments)

    def is_over_the_window():
        pointer("mousemove", 700, 400, "sleep", 0.05, "mousemove", 710, 410)
        return desktop.main.script("return document.documentElement.classList.contains('dragging');")

    picture = computer.home / "the code.png"
    picture.write_bytes(phone.pairing.show().picture())
    computer.spawn(program("drag-source"), picture.as_uri())
    pointer("search", "--sync", "--onlyvisible", "--class", "drag-source")
    pointer("mousemove", 20, 20, "mousedown", 1, "mousemove", 60, 60)
    wait_until(is_over_the_window)
    pointer("mouseup", 1)
    desktop.wait_linked()
    desktop.main.wait("!document.documentElement.classList.contains('dragging')")


def test_files_from_the_launcher_and_from_the_dialog_reach_the_phone(computer, desktop, phone):
    def wait_sent(path):
        wait_until(lambda: phone.files.server.uploads.get(path.name) == path.read_bytes())
        desktop.wait_view("files", busy=False)

    dropped, picked = computer.home / "dropped é.txt", computer.home / "picked.txt"
    dropped.write_text("one")
    picked.write_text("two")
    desktop.pair(phone)

    uris = [computer.home.as_uri(), dropped.as_uri()]
    computer.session_bus.call(APP_ID, "/app/kavex/Desktop", "org.freedesktop.Application.Open", "asa{sv}", uris, {})
    wait_sent(dropped)
    desktop.panel_window.wait_focused()

    desktop.main_window.activate()
    desktop.panel_window.wait_hidden()
    desktop.main.script("kavex.invoke('files_pick');")
    desktop.choose_file(picked)
    wait_sent(picked)
