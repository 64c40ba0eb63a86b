"""The ways by which a user hands files over: a drag, the launcher's icon, the command line and the file dialog."""

from support.desktop import APP_ID, Desktop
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


def test_a_picture_given_at_the_first_start_pairs(computer, screen, keyring, phone):
    picture = computer.home / "the code.png"
    picture.write_bytes(phone.pairing.show().picture())
    desktop = Desktop(computer).start(picture)
    desktop.wait_linked()
    desktop.quit()


def test_files_from_the_launcher_the_command_line_and_the_dialog_reach_the_phone(computer, desktop, phone):
    def wait_sent(path):
        wait_until(lambda: phone.files.server.uploads.get(path.name) == path.read_bytes())
        desktop.wait_view("files", busy=False)

    dropped, typed, picked = (computer.home / name for name in ("dropped é.txt", "typed.txt", "picked.txt"))
    for number, path in enumerate((dropped, typed, picked)):
        path.write_text(str(number))
    desktop.pair(phone)

    desktop.hide()
    uris = [computer.home.as_uri(), dropped.as_uri()]
    computer.session_bus.call(APP_ID, "/app/kavex/Desktop", "org.freedesktop.Application.Open", "asa{sv}", uris, {})
    wait_sent(dropped)
    desktop.main_window.wait_focused()

    desktop.hide()
    computer.run(program("kavex"), typed.name, cwd=computer.home)  # hands it to the running one, and ends
    wait_sent(typed)
    desktop.main_window.wait_focused()

    desktop.main.script("kavex.invoke('files_pick');")
    desktop.choose_file(picked)
    wait_sent(picked)
