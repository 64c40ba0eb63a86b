"""The phone's file server: downloads, uploads, lists and thumbnails."""

import contextlib
import hashlib
import itertools
import os
import secrets
import socket
import threading
from dataclasses import dataclass, field

from phone import pictures
from phone.feature import now_ms
from phone.file_channel import ID_LENGTH, FileChannel
from support.waiting import Inbox

_ID_LETTERS = {"photo": "i", "video": "v", "file": "d"}
_numbers = itertools.count(1)


@dataclass
class PhoneFile:
    name: str
    content: bytes = field(repr=False)  # or any buffer, such as a mapped file
    kind: str = "file"  # or "photo" or "video"
    ts: int = field(default_factory=now_ms)
    duration_ms: int = 0
    poster: bytes | None = field(default=None, repr=False)  # a picture for a video's thumbnail
    listed: dict = field(default_factory=dict)  # lies to tell in lists, such as {"size": None}
    id: str = ""

    def __post_init__(self):
        self.id = self.id or f"{_ID_LETTERS[self.kind]}:{next(_numbers)}"

    def entry(self):
        entry = {"id": self.id, "name": self.name, "size": len(self.content), "ts": self.ts, "added": self.ts}
        return entry | {"dur": self.duration_ms} | self.listed


@dataclass
class Transfer:
    """What a desktop needs to open channels: for one offer, upload or spell of browsing."""

    cipher: str
    offered: list
    id: str = field(default_factory=lambda: secrets.token_hex(ID_LENGTH // 2))
    key: bytes = field(default_factory=lambda: os.urandom(32))


class _Refusal(Exception):
    pass


class FileServer:
    """One thread a channel. It listens in the namespace of the thread that makes it."""

    def __init__(self, address, faults):
        self.library = []  # the PhoneFiles that can be browsed
        self.uploads = {}  # the content of each complete upload, by name
        self.requests = Inbox()
        self.transfers = {}  # by id
        self.partial = False  # lists say that the owner shares only some items
        self.connections = set()
        self._faults = faults
        self._unfinished = {}
        self._listener = socket.create_server((address, 0))
        self.port = self._listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def open_transfer(self, offered=(), cipher="aes"):
        transfer = Transfer(cipher, list(offered))
        self.transfers[transfer.id] = transfer
        return transfer

    def cut_connections(self):
        for connection in list(self.connections):
            with contextlib.suppress(OSError):
                connection.shutdown(socket.SHUT_RDWR)

    def close(self):
        self._listener.shutdown(socket.SHUT_RDWR)
        self.cut_connections()

    def _accept(self):
        with self._listener, contextlib.suppress(OSError):
            while True:
                connection, _ = self._listener.accept()
                self.connections.add(connection)
                threading.Thread(target=self._serve, args=[connection], daemon=True).start()

    def _serve(self, connection):
        with connection, contextlib.suppress(OSError):
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            channel = FileChannel(connection, self.transfers)
            while True:
                self._answer(channel, channel.receive())
        self.connections.discard(connection)

    def _answer(self, channel, request):
        self.requests.put(request)
        try:
            if fault := self._faults.strikes("refuse", request):
                raise _Refusal(fault.word)
            if request["op"] not in ("get", "put"):
                self._stall_or_cut(request)
            getattr(self, f"_on_{request['op']}")(channel, request)
        except _Refusal as refusal:
            channel.reply(err=str(refusal))

    def _on_list(self, channel, request):
        if request["kind"] == "offer":
            channel.reply(items=[file.entry() for file in channel.transfer.offered])
            return
        before = request["before"] or float("inf")
        files = [file for file in self.library if file.kind == request["kind"] and file.ts < before]
        files.sort(key=lambda file: file.ts, reverse=True)
        page = [file.entry() for file in files[: request["n"]]]
        channel.reply(items=page, more=len(files) > len(page), partial=self.partial)

    def _on_thumb(self, channel, request):
        file = self._find(channel, request["id"])
        picture = file.content if file.kind == "photo" else file.poster
        small = pictures.thumbnail(picture, request["px"]) if picture else b""
        channel.reply(size=len(small))
        channel.send_data(small)

    def _on_get(self, channel, request):
        content, start = memoryview(self._find(channel, request["id"]).content), request["off"]
        end = len(content) if request["len"] < 0 else start + request["len"]
        if start > len(content):
            raise _Refusal("bad")
        segment = content[start:end]
        if self._faults.strikes("overrun", request):
            segment = bytes(segment) + os.urandom(100_000)
        digest = hashlib.sha256(segment).hexdigest()
        if self._faults.strikes("corrupt", request):
            segment = os.urandom(len(segment))
        channel.reply(size=len(content))
        channel.send_data(segment[: len(segment) // 2])
        self._stall_or_cut(request)
        channel.send_data(segment[len(segment) // 2 :])
        channel.reply(sha=digest)

    def _on_put(self, channel, request):
        channel.reply(ok=True)
        segment, frame = bytearray(), channel.receive()
        self._stall_or_cut(request)
        while isinstance(frame, bytes):
            segment += frame
            frame = channel.receive()
        intact = len(segment) == request["len"] and frame["sha"] == hashlib.sha256(segment).hexdigest()
        if not intact or self._faults.strikes("corrupt", request):
            raise _Refusal("hash")
        _description, segments = self._unfinished.setdefault(request["f"], (request, {}))
        segments[request["off"]] = segment
        channel.reply(ok=True)

    def _on_done(self, channel, request):
        description, segments = self._unfinished[request["f"]]
        content = b"".join(segments[offset] for offset in sorted(segments))
        if len(content) != description["size"]:
            raise _Refusal("short")
        self.uploads[description["name"]] = content
        channel.reply(ok=True)

    def _find(self, channel, file_id):
        for file in (*channel.transfer.offered, *self.library):
            if file.id == file_id:
                return file
        raise _Refusal("missing")

    def _stall_or_cut(self, request):
        if fault := self._faults.strikes("stall", request):
            fault.lifted.wait()
        if self._faults.strikes("cut", request):
            raise ConnectionError("cut on request")
