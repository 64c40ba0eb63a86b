"""UDP sockets that the running event loop serves."""

import asyncio
import contextlib
import socket


class DatagramSocket:
    """Calls `on_datagram(datagram, sender)`. Several phones may share a port."""

    def __init__(self, address, port, on_datagram):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.socket.bind((address, port))
        self.port = self.socket.getsockname()[1]
        asyncio.get_running_loop().add_reader(self.socket, lambda: on_datagram(*self.socket.recvfrom(4096)))

    def send(self, datagram, receiver):
        with contextlib.suppress(OSError):  # a blocked network loses it
            self.socket.sendto(datagram, receiver)

    def close(self):
        asyncio.get_running_loop().remove_reader(self.socket)
        self.socket.close()
