"""The link on its BlueZ back end, against the stand-in service."""

import os

import pytest

from phone import Peripheral
from phone.discovery import advertisement_tag
from phone.peripheral import SERVICE
from support.driver import Driver
from support.waiting import wait_until

KEY = os.urandom(32)


@pytest.fixture
def ble(computer, bluez):
    with Driver(computer, "ble-driver") as ble:
        ble.expect("ready")
        yield ble


@pytest.fixture
def device(bluez, ble):
    """The paired phone, connected."""
    device = bluez.add(Peripheral(advertisement_tag(KEY)))
    ble.command("scan", key=KEY.hex())
    ble.expect("connected")
    return device


def exchange(ble, device, text):
    device.notify("control", text.encode())
    ble.command("control", text=text)
    ble.expect("control", text=text)
    device.writes.take(value=text.encode())


def test_only_the_right_tag_connects_even_of_a_cached_device(bluez, ble):
    strangers = [bluez.add(Peripheral(advertisement_tag(os.urandom(32)))), bluez.add(Peripheral())]
    ble.command("scan", key=KEY.hex())
    bluez.wait_for_advertisements(3)
    phone = bluez.add(Peripheral(advertisement_tag(KEY), mtu=185), cached=True)

    assert ble.expect("connected")["value_size"] == 182
    assert [each.connections for each in (*strangers, phone)] == [0, 0, 1]
    scan_filter = bluez.calls.take(method="SetDiscoveryFilter")["arguments"][0]
    assert (scan_filter["Transport"], scan_filter["UUIDs"]) == ("le", [SERVICE])
    assert not bluez.discovering
    assert not bluez.calls.all(method="Pair")


def test_pairing_takes_any_phone_and_goes_on_after_a_useless_one(bluez, ble):
    useless = Peripheral()
    del useless.flags["control"]
    bluez.add(useless)
    ble.command("scan", pairing=True)
    bluez.calls.take(method="Disconnect")
    bluez.remove(useless)

    voiceless = Peripheral()
    del voiceless.flags["audio"]
    bluez.add(voiceless)
    ble.expect("connected")
    ble.command("audio", text="lost")
    exchange(ble, voiceless, "hello")
    assert ble.history("connected", "disconnected") == ["connected"]


def test_control_is_written_in_order_as_requests_and_audio_as_commands(ble, device):
    for number in range(50):
        ble.command("control", text=str(number))
    ble.command("audio", text="voice")
    device.notify("audio", b"echo")

    assert device.writes.take(to="audio") == {"to": "audio", "value": b"voice", "type": "command"}
    expected = [{"to": "control", "value": b"%d" % number, "type": "request"} for number in range(50)]
    assert device.writes.all(to="control") == expected
    assert ble.expect("audio")["text"] == "echo"


def test_control_overtakes_waiting_audio_of_which_only_the_newest_goes(ble, device):
    device.responding.clear()
    ble.command("control", text="slow")
    device.writes.take(value=b"slow")
    for number in range(5):
        ble.command("audio", text=f"voice {number}")
    ble.command("control", text="urgent")
    # A notification after the echo queues up behind all those commands.
    ble.command("echo")
    ble.expect("echo")
    device.notify("control", b"marker")
    ble.expect("control", text="marker")
    device.responding.set()

    device.writes.take(to="audio")
    assert [write["value"] for write in device.writes.all()] == [b"slow", b"urgent", b"voice 4"]


def power_cycle(bluez, ble, _device):
    bluez.power(False)
    ble.expect("unavailable", why="Bluetooth is off")
    bluez.power(True)


def restart_service(bluez, ble, _device):
    bluez.stop()
    ble.expect("unavailable")
    bluez.start()


def replug(bluez, ble, _device):
    bluez.plug(False)
    ble.expect("unavailable")
    bluez.plug(True)


def phone_hangs_up(_bluez, _ble, device):
    device.disconnect()


def we_hang_up_amid_a_write(_bluez, ble, device):
    device.responding.clear()
    ble.command("control", text="stuck")
    device.writes.take(value=b"stuck")
    ble.command("disconnect")
    ble.expect("disconnected")
    device.responding.set()


@pytest.mark.parametrize("mishap", [power_cycle, restart_service, replug, phone_hangs_up, we_hang_up_amid_a_write])
def test_the_link_comes_back_by_itself_with_no_frame_doubled(bluez, ble, device, mishap):
    exchange(ble, device, "before")
    mishap(bluez, ble, device)
    ble.expect("connected")
    exchange(ble, device, "after")
    exchange(ble, device, "last")

    assert [event["text"] for event in ble.events.all(ev="control")] == ["before", "after", "last"]
    assert len(device.writes.all(value=b"after")) == 1
    assert ble.history("connected", "disconnected") == ["connected", "disconnected", "connected"]


def test_stopping_and_quitting_leave_no_connection_behind(bluez, ble, device):
    ble.command("stop")
    ble.expect("disconnected")
    assert not device.connected and not bluez.discovering

    ble.command("scan", key=KEY.hex())
    ble.expect("connected")
    ble.quit()
    assert not device.connected


def test_a_connection_left_by_a_killed_program_is_taken_over(computer, bluez):
    device = bluez.add(Peripheral(advertisement_tag(KEY)))
    killed = Driver(computer, "ble-driver")
    killed.command("scan", key=KEY.hex())
    killed.expect("connected")
    killed.process.kill()
    wait_until(lambda: not device.subscribed)

    with Driver(computer, "ble-driver") as ble:
        ble.command("scan", key=KEY.hex())
        ble.expect("connected")
        exchange(ble, device, "again")


def test_bluetooth_that_is_off_says_so_until_it_is_switched_on(computer, bluez):
    bluez.power(False)
    bluez.add(Peripheral(advertisement_tag(KEY)))
    with Driver(computer, "ble-driver") as ble:
        ble.expect("unavailable", why="Bluetooth is off")
        for _ in range(2):
            ble.command("scan", key=KEY.hex())
            ble.expect("unavailable", why="Bluetooth is off")
        bluez.power(True)
        ble.expect("ready")
        ble.expect("connected")
        assert ble.history("unavailable", "ready") == ["unavailable"] * 3 + ["ready"]


def test_a_computer_without_bluetooth_says_so(computer):
    with Driver(computer, "ble-driver") as ble:
        ble.expect("unavailable", why="no Bluetooth adapter")
    with Driver(computer, "ble-driver", env={"DBUS_SYSTEM_BUS_ADDRESS": "unix:path=/nowhere"}) as ble:
        assert ble.expect("unavailable")["why"]
