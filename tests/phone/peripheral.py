"""A Bluetooth LE device as the stand-in BlueZ finds it on the air."""

import os
import threading

from support.waiting import Inbox

SERVICE = "7e1a0001-5b8f-4c2a-9d3e-2f6a1b0c9d01"
UUIDS = {"control": "7e1a0002-5b8f-4c2a-9d3e-2f6a1b0c9d01", "audio": "7e1a0003-5b8f-4c2a-9d3e-2f6a1b0c9d01"}


class Peripheral:
    """Advertises our service, with `tag` as its manufacturer data. Give it to `Bluez.add`.

    By itself it only records; `phone.bluetooth` puts a phone behind it. Characteristics go by the
    names "control" and "audio".
    """

    def __init__(self, tag=None, mtu=247):
        self.address = os.urandom(6).hex(":").upper()
        self.tag = tag
        self.mtu = mtu
        self.services = [SERVICE]
        self.flags = {"control": ["write", "notify"], "audio": ["write-without-response", "notify"]}
        self.connectable = True
        self.connections = 0
        self.connected = False
        self.subscribed = set()
        self.writes = Inbox()  # {"to": characteristic, "value": bytes, "type": "request" or "command"}
        self.responding = threading.Event()  # clear it to keep a write request waiting
        self.responding.set()
        self.bluez = None

    @property
    def value_size(self):
        return min(self.mtu - 3, 512)

    def notify(self, characteristic, value):
        self.bluez.loop.post(self.bluez.notify, self, characteristic, value)

    def disconnect(self):
        self.bluez.loop.post(self.bluez.disconnect, self)

    # The stand-in calls these on its own thread.

    def advertised_tag(self):
        return self.tag

    def on_subscribed(self, characteristic):
        self.subscribed.add(characteristic)

    def on_unsubscribed(self, characteristic):
        self.subscribed.discard(characteristic)

    def on_written(self, characteristic, value, kind):
        self.writes.put({"to": characteristic, "value": value, "type": kind})
