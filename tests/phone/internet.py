"""The phone in its room at the relay."""

import asyncio
import contextlib
import json

import websockets

from phone import wire
from phone.crypto import b64, mac
from phone.link import Link
from phone.relay import PHONE_DOOR
from support.loop import on_loop

_VALUE_SIZE = 60000


class RelayLink(Link):
    kind = "relay"

    def __init__(self, internet, outgoing):
        super().__init__(internet.phone, _VALUE_SIZE)
        self._internet, self._outgoing = internet, outgoing

    def _write_frame(self, frame):
        self._outgoing.put_nowait(f'{{"op":"m","d":{frame.decode()}}}')

    def _write_audio(self, packet):
        self._outgoing.put_nowait(packet)

    def _hang_up(self):
        self.loop.start(self._internet.rejoin())


class Internet:
    def __init__(self, phone):
        self.phone = phone
        self.loop = phone.loop
        self._connection = None

    @property
    def credentials(self):
        """The room and its authorisation, which only the paired desktop can derive too."""
        return [b64(mac(self.phone.secret, label)) for label in (b"kavex-room-v01", b"kavex-relay-auth-v1")]

    @on_loop
    async def start(self):
        """Opens the room of the paired desktop, and waits there."""
        self._connection = await websockets.connect("ws://%s:%d" % PHONE_DOOR, close_timeout=1)
        await self._connection.send(json.dumps(dict(zip(["rid", "rauth"], self.credentials))))
        await self._connection.recv()
        self.loop.start(self._listen(self._connection))

    @on_loop
    async def stop(self):
        if self._connection:
            await self._connection.close()

    async def rejoin(self):
        await self.stop()
        await self.start()

    async def _listen(self, connection):
        outgoing, link = asyncio.Queue(), None
        sender = self.loop.start(self._send(connection, outgoing))
        with contextlib.suppress(websockets.ConnectionClosed):
            async for data in connection:
                message = {"op": "audio"} if isinstance(data, bytes) else json.loads(data)
                if message["op"] == "peer":
                    if link:
                        link.ended()
                    link = RelayLink(self, outgoing) if message["on"] else None
                elif link and message["op"] == "m":
                    link.frame_arrived(wire.to_json(message["d"]))
                elif link and message["op"] == "audio":
                    link.audio_arrived(data)
        sender.cancel()
        if link:
            link.ended()

    @staticmethod
    async def _send(connection, outgoing):
        with contextlib.suppress(websockets.ConnectionClosed):
            while True:
                await connection.send(await outgoing.get())
