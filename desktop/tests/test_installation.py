"""The installed program and the Debian package."""

import configparser
import shlex
import subprocess

from support.desktop import APP_ID
from support.programs import ROOT, program
from support.waiting import wait_until
from support.window import Window


def command_in(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(path)
    return shlex.split(entry[entry.sections()[0]]["Exec"])


def test_the_installed_program_runs_without_the_source_tree(computer, screen, keyring, tray):
    prefix = computer.home / "My Programs"
    computer.run("cmake", "--install", program(".."), "--prefix", prefix)
    assert [path.name for path in (prefix / "bin").iterdir()] == ["kavex"]
    assert "libtgowt" in (prefix / "share/kavex/licences.txt").read_text()

    computer.mount("-t", "tmpfs", "none", ROOT)
    command = command_in(prefix / f"share/dbus-1/services/{APP_ID}.service")
    computer.spawn(*command, cwd="/")
    Window(computer, "main").wait_shown()
    # Only the running page knows this label.
    wait_until(lambda: "Tray only" in tray.menu())

    tray.choose("Open at login")
    autostart = computer.home / f".config/autostart/{APP_ID}.desktop"
    wait_until(autostart.exists)
    assert command_in(autostart) == command == [str(prefix / "bin/kavex")]


def test_the_package_has_its_files_under_usr_and_names_its_dependencies(tmp_path):
    def run(*command):
        return subprocess.run(command, check=True, capture_output=True, text=True).stdout

    run("cpack", "--config", program("../CPackConfig.cmake"), "-B", tmp_path)
    [package] = tmp_path.glob("kavex_*.deb")
    dependencies = run("dpkg-deb", "--field", package, "Depends")
    assert all(name in dependencies for name in ("libwebkit2gtk-4.1", "libsecret", "xdg-utils"))

    run("dpkg-deb", "--extract", package, tmp_path / "root")
    share = tmp_path / "root/usr/share"
    assert command_in(share / f"dbus-1/services/{APP_ID}.service") == ["/usr/bin/kavex"]
    assert command_in(share / f"applications/{APP_ID}.desktop")[0] == "kavex"
    assert (share / f"icons/hicolor/256x256/apps/{APP_ID}.png").exists()
