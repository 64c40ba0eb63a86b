"""A stand-in for the Bluetooth service org.bluez, after its documented D-Bus interface."""

import asyncio
import random

from dbus_next import DBusError, Variant

from phone.object_tree import ObjectTree
from phone.peripheral import SERVICE, UUIDS
from support.loop import Loop, on_loop
from support.waiting import Inbox, wait_until

_NAME = "org.bluez"
_ADAPTER = "/org/bluez/hci0"
_SERVICE_PATH = "service0010"
_CHARACTERISTIC_PATHS = {"control": f"{_SERVICE_PATH}/char0011", "audio": f"{_SERVICE_PATH}/char0014"}
_ADVERTISING_INTERVAL = 0.1
_RESOLVING_TIME = 0.05
_ROUND_TRIP = 0.001

_YES, _NO = Variant("b", True), Variant("b", False)


def _error(name, text):
    return DBusError(f"org.bluez.Error.{name}", text)


def _path(peripheral):
    return f"{_ADAPTER}/dev_{peripheral.address.replace(':', '_')}"


class Bluez:
    """One adapter on the computer's system bus. `stop` and `start` restart the service.

    It keeps the habits that trip clients up: a known device is announced by property changes alone,
    characteristics appear only some time after Connect, and overlapping write requests fail.
    """

    def __init__(self, computer):
        self.loop = Loop()
        self.calls = Inbox()  # {"method": name, "path": object, "arguments": list}
        self.powered = True
        self.plugged_in = True
        self._bus = computer.system_bus
        self._tree = None
        self._in_range = []
        self._cached = []
        self._advertising_rounds = 0
        self._filters = {}  # by client
        self._scanning = set()  # of clients
        self._subscribers = {}  # by peripheral and characteristic
        self._requests = set()  # of paths with a write request under way

    @property
    def discovering(self):
        return bool(self._scanning)

    @on_loop
    async def start(self):
        self._tree = ObjectTree(self.loop, self._on_call, self._on_client_left)
        if self.plugged_in:
            self._add_adapter()
        await self._tree.publish(self._bus, _NAME)
        self._advertiser = self.loop.start(self._advertise())

    def stop(self):
        self.loop.call(self._crash)
        wait_until(lambda: not self._bus.has(_NAME), "the service to leave the bus")

    def wait_for_advertisements(self, count):
        """Waits until a scan has heard each device in range so many more times."""
        goal = self._advertising_rounds + count
        wait_until(lambda: self._advertising_rounds >= goal, "a scan")

    @on_loop
    def power(self, on):
        self.powered = on
        if not on:
            self._lose_radio()
        self._tree.change(_ADAPTER, Powered=Variant("b", on))

    @on_loop
    def plug(self, plugged_in):
        self.plugged_in = plugged_in
        if plugged_in:
            self._add_adapter()
        else:
            self._lose_radio()
            self._tree.remove(_ADAPTER)

    @on_loop
    def add(self, peripheral, cached=False):
        """Brings a device into range. A cached one is known to the service before any scan."""
        peripheral.bluez = self
        self._in_range.append(peripheral)
        if cached:
            self._cached.append(peripheral)
            self._add_device(peripheral)
        return peripheral

    @on_loop
    def remove(self, peripheral):
        """Takes a device out of range. Its object stays, as it does for a while in the real service."""
        self.disconnect(peripheral)
        self._in_range = [each for each in self._in_range if each is not peripheral]

    @on_loop
    def notify(self, peripheral, characteristic, value):
        if characteristic in peripheral.subscribed:
            path = f"{_path(peripheral)}/{_CHARACTERISTIC_PATHS[characteristic]}"
            self._tree.change(path, Value=Variant("ay", value[: peripheral.value_size]))

    @on_loop
    def disconnect(self, peripheral):
        if not peripheral.connected:
            return
        peripheral.connected = False
        for characteristic in list(peripheral.subscribed):
            self._unsubscribe(peripheral, characteristic)
        self._tree.change(_path(peripheral), ServicesResolved=_NO, Connected=_NO)
        self._tree.remove_below(_path(peripheral))

    def _crash(self):
        self._advertiser.cancel()
        self._tree.vanish()
        self._lose_radio()
        self._filters.clear()

    def _lose_radio(self):
        self._stop_scans(set(self._scanning))
        for peripheral in self._in_range:
            self.disconnect(peripheral)

    def _stop_scans(self, clients):
        if self._scanning and self._scanning <= clients:
            self._tree.change(_ADAPTER, Discovering=_NO)
        self._scanning -= clients

    def _add_adapter(self):
        self._tree.add(
            _ADAPTER,
            "org.bluez.Adapter1",
            Address=Variant("s", "02:00:00:00:00:01"),
            Powered=Variant("b", self.powered),
            Discovering=_NO,
        )
        for peripheral in self._cached:
            self._add_device(peripheral)

    def _add_device(self, peripheral, **advertised):
        self._tree.add(
            _path(peripheral),
            "org.bluez.Device1",
            Adapter=Variant("o", _ADAPTER),
            Address=Variant("s", peripheral.address),
            UUIDs=Variant("as", peripheral.services),
            Paired=_NO,
            Connected=_NO,
            ServicesResolved=_NO,
            **advertised,
        )

    async def _advertise(self):
        while True:
            await asyncio.sleep(_ADVERTISING_INTERVAL)
            self._advertising_rounds += bool(self._scanning)
            for peripheral in filter(self._passes_a_filter, self._in_range):
                if peripheral.connected:
                    continue
                advertised = {"RSSI": Variant("n", random.randint(-70, -50))}
                if tag := peripheral.advertised_tag():
                    advertised["ManufacturerData"] = Variant("a{qv}", {0xFFFF: Variant("ay", tag)})
                if _path(peripheral) in self._tree:
                    self._tree.change(_path(peripheral), **advertised)
                else:
                    self._add_device(peripheral, **advertised)

    def _passes_a_filter(self, peripheral):
        wanted = [self._filters.get(client, {}).get("UUIDs") for client in self._scanning]
        return any(not uuids or set(uuids) & set(peripheral.services) for uuids in wanted)

    def _on_client_left(self, client):
        self._stop_scans({client})
        for subscription, subscriber in list(self._subscribers.items()):
            if subscriber == client:
                self._unsubscribe(*subscription)

    def _on_call(self, call):
        arguments = [
            {key: variant.value for key, variant in each.items()} if isinstance(each, dict) else each
            for each in call.body
        ]
        self.calls.put({"method": call.member, "path": call.path, "arguments": arguments})
        method = _METHODS.get((call.interface.removeprefix("org.bluez."), call.member, call.signature))
        if not method:
            raise DBusError("org.freedesktop.DBus.Error.UnknownMethod", f"No method {call.member}")
        return method(self, call, *arguments)

    def _set_filter(self, call, options):
        self._filters[call.sender] = options

    def _start_discovery(self, call):
        if not self.powered:
            raise _error("NotReady", "Resource Not Ready")
        if call.sender in self._scanning:
            raise _error("InProgress", "Operation already in progress")
        self._scanning.add(call.sender)
        self._tree.change(_ADAPTER, Discovering=_YES)

    def _stop_discovery(self, call):
        if call.sender not in self._scanning:
            raise _error("Failed", "No discovery started")
        self._stop_scans({call.sender})

    def _connect(self, call):
        peripheral = self._peripheral_at(call.path)
        if not self.powered:
            raise _error("NotReady", "Resource Not Ready")
        if not peripheral or not peripheral.connectable:
            raise _error("Failed", "le-connection-abort-by-local")
        if not peripheral.connected:
            peripheral.connected = True
            peripheral.connections += 1
            self._tree.change(call.path, Connected=_YES)
            self.loop.later(_RESOLVING_TIME, self._resolve_services, peripheral, peripheral.connections)

    def _resolve_services(self, peripheral, connection):
        if not peripheral.connected or peripheral.connections != connection:
            return
        device = _path(peripheral)
        service = f"{device}/{_SERVICE_PATH}"
        self._tree.add(
            service,
            "org.bluez.GattService1",
            UUID=Variant("s", SERVICE),
            Device=Variant("o", device),
            Primary=_YES,
        )
        for characteristic, flags in peripheral.flags.items():
            self._tree.add(
                f"{device}/{_CHARACTERISTIC_PATHS[characteristic]}",
                "org.bluez.GattCharacteristic1",
                UUID=Variant("s", UUIDS[characteristic]),
                Service=Variant("o", service),
                Flags=Variant("as", flags),
                MTU=Variant("q", peripheral.mtu),
                Value=Variant("ay", b""),
                Notifying=_NO,
            )
        self._tree.change(device, ServicesResolved=_YES)

    def _disconnect(self, call):
        if peripheral := self._peripheral_at(call.path):
            self.disconnect(peripheral)

    def _start_notify(self, call):
        peripheral, characteristic = self._characteristic_at(call.path)
        if "notify" not in peripheral.flags[characteristic]:
            raise _error("NotSupported", "Operation is not supported")
        self._subscribers[peripheral, characteristic] = call.sender
        self._tree.change(call.path, Notifying=_YES)
        peripheral.on_subscribed(characteristic)

    def _stop_notify(self, call):
        self._unsubscribe(*self._characteristic_at(call.path))

    def _unsubscribe(self, peripheral, characteristic):
        if self._subscribers.pop((peripheral, characteristic), None):
            peripheral.on_unsubscribed(characteristic)

    async def _write_value(self, call, value, options):
        peripheral, characteristic = self._characteristic_at(call.path)
        flags = peripheral.flags[characteristic]
        kind = options.get("type", "request" if "write" in flags else "command")
        if {"request": "write", "command": "write-without-response"}.get(kind) not in flags:
            raise _error("NotSupported", "Operation is not supported")
        if len(value) > peripheral.value_size:
            raise _error("InvalidValueLength", "Invalid Length")
        if call.path in self._requests:
            raise _error("InProgress", "In Progress")
        held = not peripheral.responding.is_set()
        peripheral.on_written(characteristic, bytes(value), kind)
        if kind == "request":
            self._requests.add(call.path)
            await asyncio.sleep(_ROUND_TRIP)
            while held and peripheral.connected and not peripheral.responding.is_set():
                await asyncio.sleep(_ROUND_TRIP)
            self._requests.discard(call.path)

    def _peripheral_at(self, path):
        return next((each for each in self._in_range if path.startswith(_path(each))), None)

    def _characteristic_at(self, path):
        name = next(name for name, tail in _CHARACTERISTIC_PATHS.items() if path.endswith(tail))
        return self._peripheral_at(path), name

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.loop.close()


_METHODS = {
    ("Adapter1", "SetDiscoveryFilter", "a{sv}"): Bluez._set_filter,
    ("Adapter1", "StartDiscovery", ""): Bluez._start_discovery,
    ("Adapter1", "StopDiscovery", ""): Bluez._stop_discovery,
    ("Device1", "Connect", ""): Bluez._connect,
    ("Device1", "Disconnect", ""): Bluez._disconnect,
    ("GattCharacteristic1", "StartNotify", ""): Bluez._start_notify,
    ("GattCharacteristic1", "StopNotify", ""): Bluez._stop_notify,
    ("GattCharacteristic1", "WriteValue", "aya{sv}"): Bluez._write_value,
}
