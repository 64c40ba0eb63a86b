"""Files between the whole program and the simulated phone."""

import base64
import os

import pytest

from phone import PhoneFile, sample
from support.headless import Headless
from support.waiting import wait_until

SEGMENT = 8 << 20
SIZES = [0, SEGMENT, SEGMENT + 1, 20 << 20]


def outcome(kavex):
    return kavex.wait_view("files", stage=lambda stage: stage in ("done", "failed"))


def accept(kavex, phone, *files):
    phone.files.offer(*files)
    kavex.wait_view("files", offer=bool, can_send=True)
    kavex.command("files_accept")


def send(kavex, contents):
    files = []
    for name, content in contents.items():
        path = kavex.computer.home / name
        path.write_bytes(content)
        files.append({"path": str(path), "name": name, "size": len(content), "mime": "text/plain"})
    kavex.wait_view("files", can_send=True)
    kavex.command("files_send", files=files)


def saved(kavex):
    return {path.name: path.read_bytes() for path in kavex.saved.iterdir()}


def assert_same(found, expected):
    """Without the comparison of megabytes that pytest would print."""
    assert found.keys() == expected.keys()
    assert [name for name in expected if found[name] != expected[name]] == []


def offsets(phone, op):
    return sorted(request["off"] for request in phone.files.server.requests.all(op=op))


@pytest.mark.parametrize("cipher", ["aes", "chacha"])
def test_files_match_in_both_directions(phone, linked, cipher):
    phone.files.cipher = cipher
    contents = {f"{size}.bin": os.urandom(size) for size in SIZES}
    accept(linked, phone, *(PhoneFile(*file) for file in contents.items()))
    assert sorted(outcome(linked)["saved"]) == sorted(contents)
    assert_same(saved(linked), contents)

    linked.command("files_reset")
    send(linked, contents)
    assert outcome(linked)["stage"] == "done"
    assert_same(phone.files.server.uploads, contents)
    wait_until(lambda: not phone.files.server.connections)


@pytest.mark.parametrize("fault", ["corrupt", "cut", "overrun"])
def test_a_failed_segment_alone_is_fetched_again(phone, linked, fault):
    content = os.urandom(20 << 20)
    getattr(phone.faults, fault)(op="get", off=SEGMENT)
    accept(linked, phone, PhoneFile("video.mp4", content))
    assert outcome(linked)["stage"] == "done"
    assert_same(saved(linked), {"video.mp4": content})
    assert offsets(phone, "get") == [0, SEGMENT, SEGMENT, 2 * SEGMENT]


@pytest.mark.parametrize("fault", ["corrupt", "cut"])
def test_a_failed_segment_alone_is_sent_again(phone, linked, fault):
    contents = {"video.mp4": os.urandom(20 << 20)}
    getattr(phone.faults, fault)(op="put", off=SEGMENT)
    send(linked, contents)
    assert outcome(linked)["stage"] == "done"
    assert_same(phone.files.server.uploads, contents)
    assert offsets(phone, "put") == [0, SEGMENT, SEGMENT, 2 * SEGMENT]


def test_no_name_leaves_the_folder_or_overwrites(computer, phone, linked):
    outside = computer.downloads / "outside.txt"
    outside.write_text("mine")
    linked.saved.mkdir(exist_ok=True)
    (linked.saved / "notes.txt").write_text("mine too")
    names = [
        ("../outside.txt", "outside.txt"),
        (str(outside), "outside (2).txt"),
        ("notes.txt", "notes (2).txt"),
        ("..", "file"),
        ("a\0b\nc\x1b", "a_b_c_"),
        ("x" * 1000, "x" * 150),
        ("漢" * 140 + ".jpg", "漢" * 83 + ".jpg"),
        ("漢" * 140 + ".jpg", "漢" * 82 + " (2).jpg"),
    ]
    accept(linked, phone, *(PhoneFile(given, kept.encode()) for given, kept in names))
    assert outcome(linked)["stage"] == "done"
    assert saved(linked) == {kept: kept.encode() for _, kept in names} | {"notes.txt": b"mine too"}
    assert sorted(computer.downloads.iterdir()) == [linked.saved, outside]
    assert outside.read_text() == "mine"


def test_a_full_disk_is_told_as_such(computer, phone):
    computer.mount("-t", "tmpfs", "-o", "size=1m", "none", computer.downloads)
    with Headless(computer) as kavex:
        kavex.pair(phone)
        accept(kavex, phone, PhoneFile("large.bin", bytes(2 << 20)))
        assert outcome(kavex)["err"] == "pc_full"
        assert os.listdir(f"/proc/{kavex.process.pid}/root{kavex.saved}") == []


@pytest.mark.parametrize("ending", ["cancel", "quit"])
def test_an_abandoned_download_leaves_nothing_behind(phone, linked, ending):
    phone.faults.stall(op="get", off=SEGMENT)
    accept(linked, phone, PhoneFile("video.mp4", bytes(20 << 20)))
    linked.wait_view("files", moved=16 << 20)
    assert list(linked.saved.glob(".kavex-*-0.part"))
    if ending == "quit":
        linked.quit()
    else:
        linked.command("files_cancel")
        linked.wait_view("files", stage="idle")
    assert saved(linked) == {}


def test_a_download_goes_on_after_the_phones_pause(phone, linked):
    content = os.urandom(20 << 20)
    phone.faults.stall(op="get", off=SEGMENT)
    accept(linked, phone, PhoneFile("video.mp4", content))
    linked.wait_view("files", moved=16 << 20)
    phone.files.pause()
    linked.wait_view("files", stage="paused")
    phone.files.go_on()
    assert outcome(linked)["stage"] == "done"
    assert_same(saved(linked), {"video.mp4": content})


def test_photos_are_browsed_and_taken(phone, linked):
    photos = phone.files.server.library = sample.photos(3)
    linked.command("browse_show", kind="photo")
    items = linked.wait_view("browse_items", arg="photo:0", items=bool)["items"]
    assert {item["id"] for item in items} == {photo.id for photo in photos}
    assert base64.b64decode(linked.view("thumb", photos[0].id)).startswith(b"\xff\xd8")

    del phone.files.server.library[2]
    linked.command("browse_get", ids=[item["id"] for item in items])
    assert outcome(linked)["gone"] == 1
    assert_same(saved(linked), {photo.name: photo.content for photo in phone.files.server.library})
