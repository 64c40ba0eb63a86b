"""The phone behind a Bluetooth peripheral."""

from phone.discovery import advertisement_tag
from phone.link import Link
from phone.peripheral import Peripheral


class BluetoothLink(Link):
    kind = "ble"

    def __init__(self, phone, peripheral):
        super().__init__(phone, peripheral.value_size)
        self._peripheral = peripheral

    def _write_frame(self, frame):
        self._peripheral.notify("control", frame)

    def _write_audio(self, packet):
        self._peripheral.notify("audio", packet)

    def _hang_up(self):
        self._peripheral.disconnect()


class Bluetooth(Peripheral):
    """A link lasts for as long as the desktop subscribes to the control characteristic."""

    def __init__(self, phone):
        super().__init__()
        self._phone = phone
        self._link = None

    def start(self, bluez):
        bluez.add(self)

    def stop(self):
        if self.bluez:
            self.bluez.loop.post(self.bluez.remove, self)

    def advertised_tag(self):
        key = self._phone.advertisement_key
        return advertisement_tag(key) if key else None

    def on_subscribed(self, characteristic):
        super().on_subscribed(characteristic)
        if characteristic == "control":
            self._phone.loop.post(self._begin)

    def on_unsubscribed(self, characteristic):
        super().on_unsubscribed(characteristic)
        if characteristic == "control":
            self._phone.loop.post(self._end)

    def on_written(self, characteristic, value, kind):
        super().on_written(characteristic, value, kind)
        self._phone.loop.post(self._deliver, characteristic, value)

    def _begin(self):
        self._end()
        self._link = BluetoothLink(self._phone, self)

    def _end(self):
        if self._link:
            self._link.ended()

    def _deliver(self, characteristic, value):
        if self._link and self._link.open:
            (self._link.frame_arrived if characteristic == "control" else self._link.audio_arrived)(value)
