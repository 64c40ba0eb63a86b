"""A private network of two namespaces, so that nothing under test can reach the machine's own.

A network namespace belongs to a thread, and sockets, threads and processes stay in the one they were
made in. So each `Namespace` is one thread that makes such things on request, and the test itself
never moves.
"""

import ctypes
import os
import shutil
import socket
import subprocess
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

DESKTOP = "192.168.77.2"
# The remaining addresses all belong to the far namespace.
ROUTER = "192.168.77.1"
PHONE = "192.168.77.20"
STRANGER = "192.168.77.66"
INTERNET = "203.0.113.1"
SUBNET = "192.168.77.0/24"
BROADCAST = "192.168.77.255"

_CLONE_NEWUSER = 0x10000000
_CLONE_NEWNET = 0x40000000
_IP = shutil.which("ip", path=f"{os.defpath}:/usr/sbin:/sbin") or "ip"


def _unshare(flag):
    if ctypes.CDLL(None, use_errno=True).unshare(flag) != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"cannot make a namespace: {os.strerror(error)}")


def allow_namespaces():
    """Makes an ordinary user root of a user namespace, where it may build networks.

    The kernel grants this only to a process of one thread: call it before importing numpy.
    """
    user, group = os.geteuid(), os.getegid()
    if user == 0:
        return
    # Else pytest would take this user for root, and claim root's temporary folder.
    os.environ["LOGNAME"] = f"user{user}"
    _unshare(_CLONE_NEWUSER)
    Path("/proc/self/setgroups").write_text("deny")
    Path("/proc/self/uid_map").write_text(f"0 {user} 1")
    Path("/proc/self/gid_map").write_text(f"0 {group} 1")


class Namespace:
    """One host of the private network."""

    def __init__(self):
        self._thread = ThreadPoolExecutor(max_workers=1)
        self.call(_unshare, _CLONE_NEWNET)
        self.thread_id = self.call(threading.get_native_id)
        self.ip("link set lo up")

    def call(self, function, *args, **kwargs):
        """Runs a brief function in the namespace and returns its result."""
        return self._thread.submit(function, *args, **kwargs).result()

    def ip(self, *commands):
        """Runs commands of the `ip` program, as in `ip("route del default")`."""
        self.call(subprocess.run, [_IP, "-batch", "-"], input="\n".join(commands), text=True, check=True)

    def socket(self, kind=socket.SOCK_STREAM):
        return self.call(socket.socket, socket.AF_INET, kind)

    def connect(self, host, port, source=None, timeout=30):
        """A TCP connection made from this namespace, optionally from its address `source`."""
        connection = self.socket()
        try:
            connection.settimeout(timeout)
            if source:
                connection.bind((source, 0))
            connection.connect((host, port))
        except OSError:
            connection.close()
            raise
        return connection

    def close(self):
        self._thread.shutdown()


class Network:
    """The desktop's namespace and the far one, which is router, phone and internet, on one cable."""

    def __init__(self):
        self.desktop = Namespace()
        self.far = Namespace()
        self.desktop.ip(
            f"link add name eth0 type veth peer name eth0 netns {self.far.thread_id}",
            f"address add {DESKTOP}/24 broadcast + dev eth0",
            "link set eth0 up",
            f"route add default via {ROUTER}",
        )
        self.far.ip(
            *(f"address add {address}/24 broadcast + dev eth0" for address in (ROUTER, PHONE, STRANGER)),
            f"address add {INTERNET}/32 dev lo",
            "link set eth0 up",
            "route add default dev eth0",
        )
        self._wait_for_carrier()

    def block(self, selector=f"from {PHONE}"):
        """Silently loses what the far side sends, by an `ip rule` selector such as "ipproto tcp"."""
        self.far.ip(f"rule add {selector} blackhole")

    def _wait_for_carrier(self):
        # Asking for a link by name makes the kernel finish bringing it up, which it otherwise
        # puts off for as much as a second.
        for side in (self.desktop, self.far):
            side.call(subprocess.run, [_IP, "link", "show", "eth0"], capture_output=True, check=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.desktop.close()
        self.far.close()
