"""Attacks by a stranger on the network, and by a paired phone gone bad.

After each the program must be responsive, no larger than before, in possession of its pairing and its
data, open to the honest phone, and silent about secrets in its logs.
"""

import contextlib
import os
import socket
from dataclasses import dataclass

import pytest

from phone import Phone, PhoneFile, discovery, sample, wifi, wire
from phone.crypto import KeyPair, b64, standard_b64
from phone.datagrams import DatagramSocket
from phone.lan import DESKTOP_PORT
from support.headless import Headless
from support.network import BROADCAST, DESKTOP, STRANGER, Network
from support.waiting import wait_until

MIB = 1 << 20
MEMORY_SLACK = 24 * MIB  # above idle, afterwards
MEMORY_CEILING = 100 * MIB  # above idle, at any moment; the greedy attacks send twice as much
EXTREMES = [-(2**63), -1, 2**63 - 1, 2**64 - 1, 1e308]
MARK_UP = '<img src=x onerror="alert(1)">&amp;%1$s{}\0\u202e'
DEEP = b"[" * 8000 + b"]" * 8000


@dataclass
class Scene:
    network: Network
    phone: Phone
    kavex: Headless
    cleanup: contextlib.ExitStack

    def knock(self):
        """A stranger's connection to the desktop's listener."""
        return self.cleanup.enter_context(self.network.far.connect(DESKTOP, DESKTOP_PORT, source=STRANGER))

    def phone_leaves(self):
        """The desktop takes connections only while it is looking for its phone."""
        self.phone.lan.stop()
        self.kavex.wait_view("link", phase="searching")

    def intrude(self):
        """A stranger's connection that the desktop has taken for its phone's, and greeted."""
        self.phone_leaves()

        def greeted():
            connection = self.knock()
            with contextlib.suppress(ConnectionError):
                return b'"hello"' in connection.recv(4096) and connection

        return wait_until(greeted)


def send_until_closed(connection, *frames):
    with contextlib.suppress(ConnectionError):
        for frame in frames:
            connection.sendall(wire.length_prefixed(frame))


def wait_closed(connection):
    with contextlib.suppress(ConnectionError):
        while connection.recv(4096):
            pass


def fragment(group, piece):
    return wire.to_json({"t": "frag", "k": f"{group}", "i": 0, "n": 200, "d": piece})


# A stranger


def a_flood_of_connections(scene):
    scene.phone_leaves()
    for _ in range(500):
        scene.knock().close()


def silent_connections(scene):
    scene.intrude()
    for _ in range(100):
        scene.knock()


def half_a_frame(scene):
    scene.intrude().sendall(wire.length_prefixed(b'{"t":"hello_ok"}')[:10])


def a_huge_length(scene):
    connection = scene.intrude()
    connection.sendall(b"\xff\xff\xff\xff")
    wait_closed(connection)


def a_flood_of_frames_and_fragments(scene):
    connection = scene.intrude()
    send_until_closed(connection, *[wire.to_json({"t": "x", "c": 1, "d": "A" * 16000})] * 5000)
    send_until_closed(connection, *(fragment(group, "A" * 16000) for group in range(5000)))
    wait_closed(connection)


def deep_json(scene):
    connection = scene.intrude()
    pieces = [{"t": "frag", "k": "k", "i": i, "n": 4, "d": "[]"[i // 2] * 15000} for i in range(4)]
    send_until_closed(connection, DEEP, b'{"t":"hello_ok","e":%s}' % DEEP, *map(wire.to_json, pieces))
    connection.close()


def clear_messages_of_the_session(scene):
    connection = scene.intrude()
    kinds = ["pair_ok", "unpaired", "peer_full", "pc4", "ring", "sms"]
    send_until_closed(connection, *(wire.to_json({"t": kind, "id": "1", "body": "Hi"}) for kind in kinds))
    send_until_closed(connection, wire.to_json({"t": "hello_ok", "e": b64(KeyPair().public), "nc": "AA"}))
    wait_closed(connection)
    assert scene.kavex.view("call") is None


def a_replayed_handshake(scene):
    session = scene.phone.link.session
    recorded = [session.hello_ok, session.seal({"t": "unpaired"})]
    connection = scene.intrude()
    send_until_closed(connection, *map(wire.to_json, recorded))
    wait_closed(connection)


def forged_discovery_answers(scene):
    stranger = scene.cleanup.enter_context(Phone(scene.network, STRANGER))
    stranger.advertisement_key = os.urandom(32)  # its mDNS answers now carry a tag, but not ours
    probes = []

    def forge(probe, sender):
        probes.append(probe)
        forged = discovery.probe_reply(stranger.advertisement_key, probe[5:13], stranger.lan.port)
        for answer in (forged, forged[:20], probe, os.urandom(1400)):
            mouth.send(answer, sender)

    mouth = stranger.loop.call(DatagramSocket, STRANGER, 0, print)
    ear = stranger.loop.call(DatagramSocket, BROADCAST, discovery.PROBE_PORT, forge)
    for each in (ear, mouth):
        scene.cleanup.callback(stranger.loop.call, each.close)
    scene.phone_leaves()
    wait_until(lambda: len(probes) >= 2, "two rounds of searching")
    assert not stranger.links


def a_second_connection_while_the_phone_is_linked(scene):
    link, connection = scene.phone.link, scene.knock()
    send_until_closed(connection, b'{"t":"restart"}')
    wait_closed(connection)
    scene.phone.settle()
    assert scene.phone.link is link


def stray_audio(scene):
    phone = scene.phone
    call = phone.calls.ring(sample.MAYA)
    scene.kavex.wait_view("call", state="ringing")
    scene.kavex.command("answer")
    target = wait_until(lambda: phone.wifi.desktop)
    stranger = scene.cleanup.enter_context(scene.network.far.socket(socket.SOCK_DGRAM))
    stranger.bind((STRANGER, 0))
    for _ in range(20_000):
        # A huge counter would, if believed, shut out all honest packets after it.
        forged = b"\xff\xff\xff\x7f" + os.urandom(1200)
        stranger.sendto(wifi.AUDIO + forged, target)
        phone.wifi.send_audio(forged)

    phone.voice.reports.clear()
    taken = phone.voice.reports.take(t="vq")["in"]
    phone.voice.reports.take(t="vq", **{"in": lambda later: later > taken + 25})
    scene.kavex.wait_view("call", id=call, state="active")
    phone.calls.end()


# A paired phone gone bad


def an_inflate_bomb(scene):
    link = scene.phone.link
    bomb = wire.deflate(b'{"t":"status","pad":"' + b" " * (200 * MIB) + b'"}')
    for _ in range(5):
        link.send_plain(scene.phone.loop.call(link.session.seal_bulk, bomb))
    scene.phone.settle()


def endless_pages(scene):
    for page in range(200):
        scene.phone.send_bulk("contacts", v="endless", pgs=2**62, pg=page, list=[{"n": "A" * MIB, "p": []}])
    scene.phone.settle()


def endless_fragments(scene):
    for group in range(200):
        scene.phone.link.send_frame(fragment(group, "A" * MIB))
    scene.phone.settle()


def extreme_numbers(scene):
    phone = scene.phone
    for index, n in enumerate(EXTREMES):
        row = {"id": f"{n}", "num": sample.UNKNOWN, "body": "?", "ts": n, "sent": n, "dur": n, "type": 3}
        phone.send("device", **phone.device | {"battery": n, "cc": n, "sims": [{"slot": n, "sig": n}]})
        phone.send("sms", id=f"x{index}", row=f"{n}", body="?", ts=n, sim=n, **{"from": sample.UNKNOWN})
        phone.send("smslog", v=f"x:{n}", pgs=1, mode="add", list=[row])
        phone.send("calls", v=f"{n}", pgs=1, list=[row])
        phone.send("contacts", v="x", pgs=n, pg=n)
        phone.send("calls_seen", ts=n, up_row=n, sq=n)
        phone.send(
            "sms_hide", rows=[{"b": "999", "ts": n}], cuts=[{"p": "1", "r": n, "ts": n, "old": n}], sq=n
        )
        phone.send("lan_net", port=n)
        phone.send("wv_where", probe=1, ip=[STRANGER], port=n, key="AAAAAAAAAAA=")
        phone.send("ft_offer", id=f"x{index}", cnt=n, size=n)
        phone.settle()
        for name in ["link", "threads", "calls", "missed", "files"]:
            scene.kavex.view(name)

    phone.files.offer(*(PhoneFile("huge", b"tiny", listed={"size": 2**63 - 1}) for _ in range(3)))
    phone.settle()
    scene.kavex.command("files_accept")
    phone.files.server.requests.take(op="get")
    scene.kavex.command("files_cancel")
    scene.kavex.wait_view("files", busy=False, saved=[])


def paths_in_names_and_photo_hashes(scene):
    phone, kavex = scene.phone, scene.kavex
    outside = kavex.computer.folder / "escaped"
    names = ["../escaped", "../../escaped", f"{outside}", "..\\..\\escaped", "a/../../escaped", ".."]
    for name in names:
        phone.send("photo", h=name, img=standard_b64(b"escaped"))
    phone.files.offer(*(PhoneFile(name, b"escaped") for name in names))
    kavex.wait_view("files", offer=bool)
    kavex.command("files_accept")

    assert len(kavex.wait_view("files", stage="done")["saved"]) == len(names)
    files = [path for path in kavex.computer.folder.rglob("*") if path.is_file()]
    assert {path.parent for path in files if path.read_bytes() == b"escaped"} == {kavex.saved}


def mark_up_in_every_text(scene):
    phone, kavex = scene.phone, scene.kavex
    phone.report(name=MARK_UP, model=MARK_UP, sims=[{"slot": 0, "name": MARK_UP}])
    phone.send("calls_err", err=f"{MARK_UP}\nforged line" + "A" * MIB)
    phone.texts.receive(MARK_UP, MARK_UP, name=MARK_UP)
    phone.calls.ring(MARK_UP, name=MARK_UP)

    assert kavex.wait_view("call")["name"] == kavex.view("link")["bridge"]["name"] == MARK_UP
    assert (
        kavex.wait_event("notify", kind="sms")["body"] == kavex.view("thread", MARK_UP)[0]["body"] == MARK_UP
    )
    assert "\nforged line" not in kavex.log() and len(kavex.log()) < MIB
    phone.calls.end(why=MARK_UP)


ATTACKS = [
    a_flood_of_connections,
    silent_connections,
    half_a_frame,
    a_huge_length,
    a_flood_of_frames_and_fragments,
    deep_json,
    clear_messages_of_the_session,
    a_replayed_handshake,
    forged_discovery_answers,
    a_second_connection_while_the_phone_is_linked,
    stray_audio,
    an_inflate_bomb,
    endless_pages,
    endless_fragments,
    extreme_numbers,
    paths_in_names_and_photo_hashes,
    mark_up_in_every_text,
]


@pytest.mark.parametrize("attack", ATTACKS)
def test_the_program_withstands(network, computer, phone, attack):
    sample.fill(phone)
    offer = phone.pairing.show()
    with Headless(computer, env={"KAVEX_LOG": "trace"}) as kavex, contextlib.ExitStack() as cleanup:
        kavex.command("pair_code", code=offer.code)
        kavex.wait_view("threads")
        phone.settle()
        data, idle = belongings(kavex), kavex.resident_bytes()

        attack(Scene(network, phone, kavex, cleanup))

        reconnect(phone)
        phone.expect("ack", id=phone.texts.receive(sample.TOM, "Still there?")["id"])
        assert belongings(kavex) == data
        assert kavex.peak_bytes() < idle + MEMORY_CEILING
        wait_until(lambda: kavex.resident_bytes() < idle + MEMORY_SLACK, "the memory to be given back")
        relayed = relay_log(phone, kavex)
        kavex.restart()
        assert kavex.view("link")["paired"] and belongings(kavex) == data

    logs = kavex.log() + relayed
    assert [secret for secret in secrets(phone, offer) if secret in logs] == []
    assert "7700900" not in relayed.replace(" ", "")


def belongings(kavex):
    return kavex.view("contacts"), kavex.view("thread", sample.MAYA)


def reconnect(phone):
    phone.lan.stop()
    phone.received.clear()
    phone.lan.start()
    phone.expect("smslog_req")


def relay_log(phone, kavex):
    phone.logs.ask()
    kavex.wait_view("log", stage="confirm")
    kavex.command("log_confirm")
    return phone.logs.taken.take()["text"]


def secrets(phone, offer):
    keys = [offer.secret, phone.secret, phone.advertisement_key]
    written = [write(key) for key in keys for write in (b64, standard_b64, bytes.hex)]
    return [offer.code, *phone.internet.credentials, *written]
