"""Sends ready-made datagrams every 20 ms, from a process that the simulated phone's work can't delay."""

import multiprocessing
import time

INTERVAL = 0.02


class Sender:
    """For the length of a `with` block. Datagram number n is due at `began + n * INTERVAL`."""

    def __init__(self, socket, receiver, datagrams):
        self.began = time.monotonic() + 0.2
        self._process = multiprocessing.get_context("fork").Process(
            target=self._send, args=[socket, receiver, datagrams]
        )

    def _send(self, socket, receiver, datagrams):
        for number, datagram in enumerate(datagrams):
            time.sleep(max(0, self.began + number * INTERVAL - time.monotonic()))
            socket.sendto(datagram, receiver)

    def __enter__(self):
        self._process.start()
        return self

    def __exit__(self, *_):
        self._process.kill()
        self._process.join()
