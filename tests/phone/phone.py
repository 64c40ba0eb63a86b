"""The phone as a whole: its session with the desktop, and the routing of messages to its abilities."""

import time

from phone import wire
from phone.bluetooth import Bluetooth
from phone.calls import Calls
from phone.crypto import KeyPair, b64, mac, unb64
from phone.debugging import Debugging
from phone.faults import Faults
from phone.feature import Feature
from phone.files import Files
from phone.internet import Internet
from phone.lan import Lan
from phone.lists import Lists
from phone.logs import Logs
from phone.pairing import Pairing
from phone.session import Session, is_from_paired_desktop
from phone.texts import Texts
from phone.voice import Voice
from phone.wifi import WifiPath
from support.loop import Loop, on_loop
from support.network import PHONE
from support.waiting import Inbox, wait_until

_ABILITIES = dict.fromkeys(["fc", "sd", "ans", "cs", "sh", "sdel", "ft", "lgr", "wvp"], 1)


class Phone:
    """A well-behaved phone that answers by itself; a test acts as its owner and its callers.

        phone.texts.receive("+44 7700 900123", "Hello")
        kavex.command("send_sms", to="+44 7700 900123", body="Hi")
        assert phone.expect("send_sms")["body"] == "Hi"

    It starts on the local network only: see `lan`, `bluetooth` and `internet`. `faults` makes it
    misbehave. Any thread may call it.
    """

    def __init__(self, network, address=PHONE):
        self.address = address
        self.key = KeyPair()
        self.secret = None  # shared with the paired desktop
        self.advertisement_key = None
        self.refusal = None  # a word to refuse every "hello" with
        self.serving = True
        self.device = _ABILITIES | {
            "name": "Alex's phone",
            "model": "Aurora 8",
            "os": "Android 14",
            "cc": "44",
            "battery": 82,
            "chg": 0,
            "sims": [{"slot": 0, "name": "Personal", "sig": 4}, {"slot": 1, "name": "Work", "sig": 3}],
            "off": [],
        }
        self.received = Inbox()  # every message of the desktop, taken out of its envelope
        self.links = []  # every link so far, oldest first
        self.faults = Faults()
        self.loop = Loop(network.far)
        self.loop.call(self._assemble)
        self.lan.start()

    def _assemble(self):
        self.lan = Lan(self)
        self.bluetooth = Bluetooth(self)
        self.internet = Internet(self)
        self.pairing = Pairing(self)
        self.voice = Voice(self)
        self.lists = Lists(self)
        self.texts = Texts(self)
        self.wifi = WifiPath(self)
        self.calls = Calls(self)
        self.files = Files(self)
        self.logs = Logs(self)
        self.debugging = Debugging(self)
        self._features = [part for part in vars(self).values() if isinstance(part, Feature)]

    @property
    def link(self):
        """The newest link with a session, or None."""
        return next((link for link in reversed(self.links) if link.session), None)

    def expect(self, kind, /, **fields):
        """Waits for the desktop's next message of this type that has `fields`, and returns it."""
        return self.received.take(t=kind, **fields)

    def wait_linked(self):
        return wait_until(lambda: self.link, "a session with the desktop")

    def settle(self):
        """Returns once the desktop has handled all that the phone has sent so far."""
        stamp = time.monotonic_ns()
        self.send("ping", ts=stamp)
        self.expect("pong", ts=stamp)

    @on_loop
    def send(self, kind, /, **fields):
        """Sends a sealed message. Without a session it is lost."""
        self._send({"t": kind, **fields}, lambda session, message: session.seal(message))

    @on_loop
    def send_bulk(self, kind, /, **fields):
        self._send(
            {"t": kind, **fields},
            lambda session, message: session.seal_bulk(wire.deflate(wire.to_json(message))),
        )

    @on_loop
    def report(self, **changes):
        """Changes the device report, as in `report(battery=9)`."""
        self.device |= changes
        self.send("device", **self.device)

    @on_loop
    def serve(self, serving):
        """Says whether the phone's service runs. The desktop holds back until it does."""
        self.serving = serving
        self.send("service", ok=serving)
        if serving:
            for feature in self._features:
                feature.resume()

    @on_loop
    def disconnect(self):
        for link in self.links:
            link.close()

    @on_loop
    def restart_session(self):
        """Asks for a new handshake on the same link."""
        link = self.link
        link.session = None
        link.send_plain({"t": "restart"})

    @on_loop
    def trust(self, desktop_public_key):
        self.secret = self.key.agree(desktop_public_key)
        self.advertisement_key = mac(self.secret, b"kavex-adv-v1")

    @on_loop
    def unpair(self):
        self.send("unpaired")
        self.secret = self.advertisement_key = None

    def message_arrived(self, link, message):
        if message.get("t") == "x":
            if link.session and (sealed := link.session.open(message)):
                self._dispatch(sealed, [self, *self._features])
        elif message.get("t") in ("hello", "pair", "pc1", "pc3"):
            self._dispatch(message, [self, self.pairing], link, prefix="clear")

    def clear_hello(self, hello, link):
        known = self.secret and is_from_paired_desktop(hello, self.secret)
        if self.refusal or not known:
            link.send_plain({"t": "hello_err", "err": self.refusal or "unknown"})
            return
        link.session = Session(hello, self.secret)
        link.send_plain(link.session.hello_ok)

    def on_ready(self, _message):
        self.report()
        if self.lan.running:
            self.send("lan_net", **self.lan.report())
        if self.serving is not None:
            self.serve(self.serving)

    def on_ping(self, ping):
        self.send("pong", ts=ping["ts"])

    def on_unpaired(self, _message):
        self.secret = self.advertisement_key = None

    def _dispatch(self, message, listeners, *context, prefix="on"):
        if not self.faults.strikes("ignore", message):
            for listener in listeners:
                if handler := getattr(listener, f"{prefix}_{message['t']}", None):
                    handler(message, *context)
        # Last, so that a test which waits for the message also finds its effects.
        self.received.put(message)

    def _send(self, message, seal):
        link, strikes = self.link, self.faults.strikes
        if not link or strikes("drop", message):
            return
        if strikes("cut", message):
            link.close()
            return
        envelopes = [seal(link.session, message)]
        if strikes("corrupt", message):
            envelopes[0]["d"] = b64(unb64(envelopes[0]["d"])[::-1])
        if strikes("replay", message):
            envelopes *= 2
        if strikes("repeat", message):
            envelopes.append(seal(link.session, message))
        for envelope in envelopes:
            link.send_plain(envelope)

    def close(self):
        self.faults.lift_all()
        self.bluetooth.stop()
        self.lan.stop()
        self.internet.stop()
        self.wifi.close()
        self.files.server.close()
        self.loop.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
