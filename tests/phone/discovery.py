"""Being found: the advertisement tag, and the answers to UDP probes and mDNS queries."""

import os
import socket
import struct

from phone.crypto import mac
from phone.datagrams import DatagramSocket
from support.network import BROADCAST

PROBE_PORT = 47822
MDNS_GROUP, MDNS_PORT = "224.0.0.251", 5353

_A, _PTR, _TXT, _SRV = 1, 12, 16, 33


def advertisement_tag(key):
    salt = os.urandom(2)
    return salt + mac(key, b"tag", salt)[:4]


def probe_reply(key, nonce, port, hotspot=False):
    body = nonce + struct.pack(">HB", port, hotspot)
    return b"KvD1\x02" + body + mac(key, b"kavex-reply1", body)[:8]


def mdns_response(address, port, attributes):
    """Announces one phone. The names are compressed, as a real responder's are."""
    service = _pointer(12)  # the owner of the first record
    instance, host = _labels("Phone") + service, _labels(f"phone-{address.replace('.', '-')}", "local", "")
    records = [
        _record(_SERVICE, _PTR, instance),
        _record(instance, _SRV, struct.pack(">HHH", 0, 0, port) + host),
        _record(instance, _TXT, _labels(*attributes or [""])),
        _record(host, _A, socket.inet_aton(address)),
    ]
    return struct.pack(">6H", 0, 0x8400, 0, 1, 0, len(records) - 1) + b"".join(records)


def _expected_probe(key, nonce):
    return b"KvD1\x01" + nonce + mac(key, b"kavex-probe1", nonce)[:8]


def _labels(*texts):
    return b"".join(bytes([len(text)]) + text.encode() for text in texts)


def _pointer(offset):
    return struct.pack(">H", 0xC000 | offset)


def _record(owner, kind, data):
    return owner + struct.pack(">HHIH", kind, 1, 120, len(data)) + data


_SERVICE = _labels("_kavex", "_tcp", "local", "")


class Discovery:
    """Answers for as long as it exists, in the ways that its `Lan` has switched on."""

    def __init__(self, lan):
        self._lan, self._phone = lan, lan.phone
        address = lan.phone.address
        self._probes = DatagramSocket(address, PROBE_PORT, self._on_probe)
        self._mdns = DatagramSocket(address, MDNS_PORT, self._on_query)
        group = DatagramSocket(MDNS_GROUP, MDNS_PORT, self._on_query)
        membership = socket.inet_aton(MDNS_GROUP) + socket.inet_aton(address)
        group.socket.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
        broadcasts = DatagramSocket(BROADCAST, PROBE_PORT, self._on_probe)
        self._sockets = [self._probes, self._mdns, group, broadcasts]

    def close(self):
        for each in self._sockets:
            each.close()

    def _on_probe(self, probe, sender):
        key, nonce = self._phone.advertisement_key, probe[5:13]
        if self._lan.answers_probes and key and probe == _expected_probe(key, nonce):
            self._probes.send(probe_reply(key, nonce, self._lan.port, self._lan.hotspot), sender)

    def _on_query(self, query, sender):
        if not self._lan.answers_mdns or not query[12:].startswith(_SERVICE + struct.pack(">H", _PTR)):
            return
        key = self._phone.advertisement_key
        attributes = [f"t={advertisement_tag(key).hex()}"] if key else []
        attributes += ["p=1"] if self._phone.pairing.offer else []
        self._mdns.send(mdns_response(self._phone.address, self._lan.port, attributes), sender)
