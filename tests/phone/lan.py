"""The phone on the local network: its framed TCP server, and its own call to the desktop."""

import asyncio

from phone import wire
from phone.discovery import Discovery
from phone.link import Link
from support.loop import on_loop
from support.network import DESKTOP, ROUTER, SUBNET

PHONE_PORT = 47821
DESKTOP_PORT = 47823
MAX_FRAME = 2 << 20


class LanLink(Link):
    kind = "lan"

    def __init__(self, phone, reader, writer):
        super().__init__(phone, MAX_FRAME)
        self._writer = writer
        self.loop.start(self._read(reader))

    @property
    def capacity(self):
        return MAX_FRAME

    @on_loop
    def write(self, data):
        """Puts raw bytes on the connection, such as half a frame."""
        self._writer.write(data)

    async def _read(self, reader):
        try:
            while self.open:
                length = int.from_bytes(await reader.readexactly(4), "big")
                frame = await reader.readexactly(length)
                if self.open:
                    self.frame_arrived(frame)
        except (OSError, EOFError):
            pass
        finally:
            self.close()

    def _write_frame(self, frame):
        self._writer.write(wire.length_prefixed(frame))

    def _write_audio(self, packet):
        """This link carries no sound."""

    def _hang_up(self):
        self._writer.close()


class Lan:
    def __init__(self, phone):
        self.phone = phone
        self.loop = phone.loop
        self.port = PHONE_PORT
        self.answers_mdns = True
        self.answers_probes = True
        self.hotspot = phone.address == ROUTER
        self.ssid = "Home"
        self._server = None
        self._discovery = None

    @property
    def running(self):
        return self._server is not None

    @on_loop
    async def start(self, port=None):
        """Joins the network, listening on `port` if that is to change."""
        self.port = port or self.port
        self._server = await asyncio.start_server(self._adopt, self.phone.address, self.port)
        self._discovery = Discovery(self)

    @on_loop
    def stop(self):
        """Leaves the network, closing the links on it."""
        if self.running:
            self._server.close()
            self._discovery.close()
            self._server = None
        for link in self.phone.links:
            if link.kind == "lan":
                link.close()

    @on_loop
    async def call_desktop(self, port=DESKTOP_PORT):
        """Connects to the desktop's listener, and returns the link."""
        return self._adopt(*await asyncio.open_connection(DESKTOP, port, local_addr=(self.phone.address, 0)))

    def report(self):
        return {
            "port": self.port,
            "ips": [self.phone.address],
            "wifi": int(not self.hotspot),
            "hs": int(self.hotspot),
            "ssid": self.ssid,
            "nets": [{"sub": SUBNET, "gw": ROUTER, "hs": int(self.hotspot)}],
        }

    def _adopt(self, reader, writer):
        return LanLink(self.phone, reader, writer)
