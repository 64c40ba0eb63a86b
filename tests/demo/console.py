"""The words with which the user plays the phone's part."""

import cmd
import itertools

from demo.kavex import QUIT
from phone import sample

_CALLERS = [sample.MAYA, sample.DANIEL, sample.UNKNOWN]
_TEXTS = [
    (sample.MAYA, "Just leaving the studio now 🚲"),
    ("Northbank", "Your verification code is 730518. Never share it with anyone."),
    (sample.MUM, "Could you bring the big salad bowl on Sunday?"),
]


class Console(cmd.Cmd):
    prompt = "phone> "

    def __init__(self, phone, tray, downloads, kavex, on_quit):
        # No line editing: the terminal would be left in its raw mode when the demo ends from elsewhere.
        super().__init__(completekey=None)
        self._phone, self._tray, self._downloads = phone, tray, downloads
        self._kavex, self._on_quit = kavex, on_quit
        self._callers, self._texts = itertools.cycle(_CALLERS), itertools.cycle(_TEXTS)

    def preloop(self):
        print("Kavex is opening beside a simulated phone. Nothing is kept when the demo ends.")
        print("In a call your speaker plays the phone, and Kavex's microphone hears a voice of the demo's.\n")
        self.do_code("")
        print("\nThen type here what the phone shall do:")
        self.do_help("")

    def do_ring(self, _):
        """someone calls"""
        if self._phone.calls.call:
            print("There is a call already.")
        else:
            self._phone.calls.ring(next(self._callers))

    def do_end(self, _):
        """the other side hangs up"""
        if self._phone.calls.call:
            self._phone.calls.end()

    def do_text(self, words):
        """a text arrives; add words to write it yourself"""
        self._phone.texts.receive(*((sample.MAYA, words) if words else next(self._texts)))

    def do_file(self, _):
        """the phone offers some photos"""
        self._phone.files.offer(*sample.photos(3))

    def do_sent(self, _):
        """show the texts and files that the phone got from Kavex"""
        for text in self._phone.texts.sent:
            print(f"text to {text['to']}: {text['body']}")
        for name, content in self._phone.files.server.uploads.items():
            print(f"file {name}: {len(content):,} bytes")

    def do_away(self, _):
        """the phone leaves the network, or comes back"""
        lan = self._phone.lan
        (lan.stop if lan.running else lan.start)()
        print("The phone is back." if lan.running else "The phone is away.")

    def do_panel(self, _):
        """click the tray icon, which the demo keeps off your own bar"""
        self._tray.click()

    def do_code(self, _):
        """show a new pairing code"""
        offer, picture = self._phone.pairing.show(), self._downloads / "Pairing code.png"
        picture.write_bytes(offer.picture())
        print(f"Pairing code: {offer.code[:4]}-{offer.code[4:]}")
        print(f"Type it into the window, or give it the picture {picture}")

    def do_start(self, _):
        """open Kavex again after it has quit"""
        if not self._kavex.start():
            print("Kavex is open.")

    def do_quit(self, _):
        """end the demo"""
        self._on_quit()
        return True

    def kavex_ended(self, status):
        ended = "Kavex quit." if status in QUIT else f"Kavex ended with status {status}."
        self._say(f"{ended} Type start to open it again, still paired with the phone, or quit to end.")

    def phone_hears(self):
        self._say("The phone hears Kavex's microphone.")

    def do_help(self, _):
        for name, method in vars(Console).items():
            if name.startswith("do_") and method.__doc__:
                print(f"  {name.removeprefix('do_'):6}{method.__doc__}")

    def do_EOF(self, _):
        return self.do_quit("")

    def default(self, _):
        self.do_help("")

    def emptyline(self):
        """Does nothing, where the library would repeat the last word."""

    def _say(self, text):
        """Says something that nobody typed for, and asks again."""
        print(f"\n{text}\n{self.prompt}", end="", flush=True)
