"""A simulated internet relay: rooms in which a desktop and a phone meet, behind real TLS."""

import contextlib
import json
from dataclasses import dataclass

import websockets

from phone.authority import Authority
from support.loop import Loop, on_loop
from support.network import INTERNET
from support.waiting import Inbox

# The phone's side of the real service is not our business, so our phone comes in by a plain port.
PHONE_DOOR = ("127.0.0.1", 8080)


@dataclass
class _Room:
    authorisation: str
    phone: object
    desktop: object = None


async def _say(connection, **message):
    await _pass_on(connection, json.dumps(message))


async def _pass_on(connection, message):
    if connection:
        with contextlib.suppress(websockets.ConnectionClosed):
            await connection.send(message)


class Relay:
    """Programs that `computer` starts from now on find these hosts, and trust their certificate.

    A phone opens its room with `phone.internet.start()`.
    """

    PRIMARY = "relay.kavex.test"
    BACKUP = "backup.kavex.test"
    SIBLING = "relay-eu2.kavex.test"
    FOREIGN = "relay-eu2.elsewhere.test"  # reachable and trusted too, so only the program can refuse it
    HOSTS = [PRIMARY, BACKUP, SIBLING, FOREIGN]
    OPTIONS = ["--relay", PRIMARY, BACKUP]  # for kavex-headless

    def __init__(self, network, computer):
        self.certificate = "good"  # or "untrusted", or "wrong name"
        self.routes = []  # hosts to send the next desktops to, one each
        self.error = None  # a word to turn desktops away with
        self.down = set()  # hosts that hang up at once
        self.handshakes = Inbox()  # {"host"} of each TLS attempt
        self.visits = Inbox()  # {"host", "path"} of each WebSocket that a desktop opened
        self.received = Inbox()  # the desktop's text messages
        self._rooms = {}
        authority = Authority("Test authority")
        self._contexts = {
            "good": authority.server_context(self.HOSTS),
            "untrusted": Authority("Nobody").server_context(self.HOSTS),
            "wrong name": authority.server_context(["other.kavex.test"]),
        }
        roots = computer.folder / "roots.pem"
        roots.write_bytes(authority.root_pem)
        computer.env["SSL_CERT_FILE"] = str(roots)
        computer.resolve(self.HOSTS, INTERNET)
        self.loop = Loop(network.far)
        self._servers = self.loop.call(self._listen)

    @on_loop
    async def tell_desktops(self, message):
        """Sends a text, or bytes, to every desktop in a room."""
        for room in list(self._rooms.values()):
            await _pass_on(room.desktop, message)

    async def _listen(self):
        tls = self._contexts["good"]
        tls.sni_callback = self._choose_certificate
        return [
            await websockets.serve(self._serve_desktop, INTERNET, 443, ssl=tls, close_timeout=1),
            await websockets.serve(self._serve_phone, *PHONE_DOOR, close_timeout=1),
        ]

    def _choose_certificate(self, connection, host, _context):
        self.handshakes.put({"host": host})
        connection.context = self._contexts[self.certificate]

    async def _serve_desktop(self, desktop):
        host = desktop.request_headers["Host"].removesuffix(":443")
        self.visits.put({"host": host, "path": desktop.path})
        if host in self.down:
            return
        with contextlib.suppress(websockets.ConnectionClosed):
            await _say(desktop, op="hi")
            request = json.loads(await desktop.recv())
            self.received.put(request)
            room = self._rooms.get(request["rid"])
            if self.routes:
                await _say(desktop, op="route", host=self.routes.pop(0))
            elif self.error or (room and room.authorisation != request["rauth"]):
                await _say(desktop, op="err", why=self.error or "bad_auth")
            elif not room:
                await _say(desktop, op="nopeer")
            else:
                await self._host(desktop, room)

    async def _host(self, desktop, room):
        room.desktop = desktop
        await _say(room.phone, op="peer", on=True)
        await _say(desktop, op="ok", peer=True)
        try:
            async for message in desktop:
                if isinstance(message, str):
                    self.received.put(json.loads(message))
                await _pass_on(room.phone, message)
        finally:
            if room.desktop is desktop:
                room.desktop = None
                await _say(room.phone, op="peer", on=False)

    async def _serve_phone(self, phone):
        request = json.loads(await phone.recv())
        room = self._rooms[request["rid"]] = _Room(request["rauth"], phone)
        await _say(phone, op="ok")
        with contextlib.suppress(websockets.ConnectionClosed):
            async for message in phone:
                await _pass_on(room.desktop, message)
        if self._rooms.get(request["rid"]) is room:
            del self._rooms[request["rid"]]
        await _say(room.desktop, op="peer", on=False)

    async def _close(self):
        for server in self._servers:
            server.close()
            await server.wait_closed()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.loop.call(self._close)
        self.loop.close()
