"""Frames, and the ways in which a connection ends."""

import contextlib
import select

import pytest

from phone.lan import MAX_FRAME, PHONE_PORT
from phone.wire import length_prefixed
from support.driver import Driver
from support.network import PHONE
from support.waiting import PATIENCE, wait_until

UNVERIFIED_LIMIT = 16 << 10


@pytest.fixture
def server(network):
    """A bare socket in the phone's place."""
    with network.far.socket() as server:
        server.bind((PHONE, PHONE_PORT))
        server.listen()
        server.settimeout(PATIENCE)
        yield server


def connect(lan, server):
    lan.command("pair", addrs=[PHONE])
    peer = server.accept()[0]
    peer.settimeout(PATIENCE)
    lan.expect("connected")
    return peer


def verify(lan, peer):
    """Returns once the link has taken the word, as a frame written after it shows."""
    lan.command("verify")
    lan.command("write", text="ready")
    assert peer.recv(100) == length_prefixed(b"ready")


def test_large_frames_pass_both_ways_right_after_verification(lan, server):
    with connect(lan, server) as peer:
        peer.sendall(length_prefixed(b"a" * UNVERIFIED_LIMIT))
        lan.expect("frame", text="a" * UNVERIFIED_LIMIT)
        verify(lan, peer)
        peer.sendall(length_prefixed(b"b" * MAX_FRAME))
        lan.expect("frame", text="b" * MAX_FRAME)
        lan.command("write", text="c" * MAX_FRAME)
        with peer.makefile("rb") as stream:
            assert stream.read(4 + MAX_FRAME) == length_prefixed(b"c" * MAX_FRAME)


def test_the_link_recovers_from_each_bad_end(computer, server):
    def length(count):
        return count.to_bytes(4, "big")

    ends = [
        (False, lambda peer: peer.sendall(length(UNVERIFIED_LIMIT + 1)), "InvalidData"),
        (False, lambda peer: peer.sendall(length(0)), "InvalidData"),
        (False, lambda peer: (peer.sendall(b"\0\0"), peer.close()), "UnexpectedEof"),
        (False, lambda peer: peer.close(), "closed by phone"),
        (False, lambda _: lan.command("disconnect"), "closed by computer"),
        (False, lambda _: lan.command("write", text=""), "closed by phone"),
        (True, lambda peer: peer.sendall(length(MAX_FRAME + 1)), "InvalidData"),
        (True, lambda peer: peer.sendall(length_prefixed(b"whole") + length(9) + b"half"), "timeout"),
    ]
    with Driver(computer, "lan-driver", 2000) as lan:
        for verified, end, reason in ends:
            with connect(lan, server) as peer:
                if verified:
                    verify(lan, peer)
                end(peer)
                assert lan.expect("closed")["reason"] == reason
    assert lan.history("connected", "closed") == ["connected", "closed"] * len(ends)


def test_frames_come_only_between_connected_and_closed(lan, server):
    for _ in range(20):
        lan.command("pair", addrs=[PHONE])
        with server.accept()[0] as peer:
            with contextlib.suppress(ConnectionError):
                peer.sendall(length_prefixed(b"x") * 500)
            lan.expect("connected")
            lan.command("disconnect")
            lan.expect("closed")
    lan.quit()
    connected = False
    for name in lan.history("connected", "frame", "closed"):
        assert connected == (name != "connected")
        connected = name != "closed"


def test_a_flood_waits_outside_until_its_frames_are_handled(lan, server):
    frame = length_prefixed(b"x" * UNVERIFIED_LIMIT)
    lan.command("hold", on=True)
    with connect(lan, server) as peer:
        sent = 0
        while select.select([], [peer], [], 2)[1]:
            peer.sendall(frame)
            sent += 1
            assert sent * len(frame) < 64 << 20
        assert len(lan.history("frame")) * len(frame) < 5 << 20

        lan.command("hold", on=False)
        wait_until(lambda: len(lan.history("frame")) == sent)
