"""The two sources of the computer's own network state."""

import pytest
from dbus_next import Variant

from phone.lan import PHONE_PORT
from phone.object_tree import ObjectTree
from support.driver import Driver
from support.network import BROADCAST, PHONE, ROUTER, SUBNET

MANAGER = "org.freedesktop.NetworkManager"
ROOT = "/org/freedesktop/NetworkManager"

IFCONFIG = """\
lo0: flags=8049<UP,LOOPBACK,RUNNING,MULTICAST> mtu 16384
	inet 127.0.0.1 netmask 0xff000000
en1: flags=8863<UP,BROADCAST,RUNNING> mtu 1500
	inet6 fe80::1%en1 prefixlen 64
	inet 192.168.1.23 netmask 0xffffff00 broadcast 192.168.1.255\r
	inet 192.168.1.24 netmask 255.255.255.0
	inet 198.51.100.7 netmask 0xffffff00
	inet 10.1.2.3 netmask 0XFFFF0000 broadcast 10.1.0.9
	inet 10.2.2.3
	inet 10.3.2.3 netmask 255.255.0.255
	inet 10.4.2.3 netmask 0x1ffffffff
	inet 10.5.2.3 --> 10.5.2.4 netmask 0xffffffff
"""


def snapshot(lan, **options):
    lan.command("snapshot", **options)
    return lan.expect("snapshot")


def only_programs(computer, **scripts):
    """The environment in which these shell scripts are the only programs there are."""
    folder = computer.home / "bin"
    folder.mkdir()
    for name, script in scripts.items():
        (folder / name).write_text(f"#!/bin/sh\n{script}\n")
        (folder / name).chmod(0o700)
    return {"PATH": str(folder)}


def from_programs(computer, **scripts):
    with Driver(computer, "lan-driver", env=only_programs(computer, **scripts)) as lan:
        return snapshot(lan, programs=True)


def join_wifi(computer, **names):
    """Starts a NetworkManager by which each interface has joined the network of that name."""
    bus = computer.system_bus

    async def start():
        tree = ObjectTree(bus.loop, None, lambda _client: None)
        tree.add(ROOT, MANAGER, Devices=Variant("ao", [f"{ROOT}/Devices/{each}" for each in names]))
        for interface, name in names.items():
            device, access_point = f"{ROOT}/Devices/{interface}", f"{ROOT}/AccessPoint/{interface}"
            tree.add(device, f"{MANAGER}.Device", Interface=Variant("s", interface))
            tree.extend(device, f"{MANAGER}.Device.Wireless", ActiveAccessPoint=Variant("o", access_point))
            tree.add(access_point, f"{MANAGER}.AccessPoint", Ssid=Variant("ay", name.encode()))
        await tree.publish(bus, MANAGER)

    bus.loop.call(start)


def test_only_working_private_interfaces_and_the_best_route_count(network, lan):
    network.desktop.ip(
        "address add 10.1.2.3/16 dev eth0",
        "address add 198.51.100.7/24 dev eth0",
        "link add name unplugged type veth peer name loose",
        "address add 172.17.0.1/16 dev unplugged",
        "link set unplugged up",
        "route del default",
        "route add default via 10.1.0.1 metric 600",
        f"route add default via {ROUTER} metric 90",
    )
    assert snapshot(lan) == {
        "ev": "snapshot",
        "subnets": [SUBNET, "10.1.0.0/16"],
        "broadcasts": [BROADCAST, "10.1.255.255"],
        "gateways": [ROUTER],
        "ssid": None,
    }
    network.desktop.ip("route add default via 198.51.100.1 metric 5")
    assert snapshot(lan)["gateways"] == []


def test_network_manager_names_the_network_of_the_default_route(computer, lan):
    join_wifi(computer, wlan1="Other", eth0="Café")
    lan.command("search", key="00" * 32, net={"wifi": 1, "ssid": "Office"})
    failure = lan.expect("not_found")
    assert failure["note"] == "lan: not found (different_network_named)"
    assert (failure["diag"]["pc_ssid"], failure["diag"]["phone_ssid"]) == ("Café", "Office")


def test_the_programs_output_is_read_line_by_line(computer):
    found = from_programs(
        computer,
        ifconfig=f"printf %s '{IFCONFIG}'",
        route='[ "$*" = "-n get default" ] && '
        "printf '  gateway: 192.168.1.1\\n gateway: 198.51.100.1\\n interface: en1\\n'",
        networksetup='echo "Current Wi-Fi Network: \\"$*\\""',
    )
    assert found["subnets"] == ["192.168.1.0/24", "10.1.0.0/16", "10.2.2.0/24", "10.3.2.0/24", "10.4.2.0/24"]
    assert found["broadcasts"] == ["192.168.1.255", "10.1.0.9", "10.2.2.255", "10.3.2.255", "10.4.2.255"]
    assert found["gateways"] == ["192.168.1.1"]
    assert found["ssid"] == "-getairportnetwork en1"


def test_the_programs_inherit_no_socket(computer, phone, key):
    count_sockets = 'n=0; for fd in /proc/$$/fd/*; do [ -S "$fd" ] && n=$((n + 1)); done'
    ifconfig = f'{count_sockets}; echo "inet 10.$n.0.1 netmask 255.255.0.0"'
    with Driver(computer, "lan-driver", env=only_programs(computer, ifconfig=ifconfig)) as lan:
        lan.command("search", key=key, last=[PHONE, PHONE_PORT])
        lan.expect("connected")
        assert snapshot(lan, programs=True)["subnets"] == ["10.0.0.0/16"]


@pytest.mark.parametrize(
    "networksetup", ["echo 'Current Wi-Fi Network: Stale'; exit 1", "echo 'SSID: <REDACTED>'; echo 'SSID: Later'"]
)
def test_missing_and_failing_programs_leave_the_rest(computer, networksetup):
    found = from_programs(computer, networksetup=networksetup, ipconfig='echo "BSSID : 1"; echo "  SSID : $*"')
    assert (found["subnets"], found["gateways"], found["ssid"]) == ([], [], "getsummary en0")
