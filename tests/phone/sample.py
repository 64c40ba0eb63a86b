"""Things to put on a phone: a believable life for screenshots and the demo, and bulk for benchmarks.

The people are invented, and their numbers are from the British ranges that are kept for fiction.
"""

import itertools
import random
import time

from phone import lists, pictures
from phone.feature import now_ms
from phone.file_server import PhoneFile

MINUTE = 60_000
HOUR = 60 * MINUTE
DAY = 24 * HOUR

MAYA, DANIEL, MUM, PRIYA, TOM, SOFIA, DENTIST = (
    "+44 7700 900123",
    "+44 7700 900217",
    "+44 7700 900342",
    "+44 7700 900458",
    "+44 7700 900561",
    "+44 7700 900674",
    "+44 20 7946 0112",
)
UNKNOWN = "+44 7700 900999"

# Name, numbers, and the hair in the portrait if there is one.
_PEOPLE = [
    ("Maya Lindqvist", [MAYA], "long"),
    ("Daniel Okafor", [DANIEL, ("+44 20 7946 0834", "Work")], "short"),
    ("Mum", [MUM, ("+44 117 496 0273", "Home")], "long"),
    ("Priya Raman", [PRIYA], "long"),
    ("Tom Whitaker", [TOM], "short"),
    ("Sofía Herrera", [SOFIA], "long"),
    ("Riverside Dental", [(DENTIST, "Work")], None),
    ("Aaron Feld", ["+44 7700 900705"], "short"),
    ("Beatrice Conti", ["+44 7700 900736"], None),
    ("Chen Wei", ["+44 7700 900768"], "short"),
    ("Elif Demir", ["+44 7700 900781"], "long"),
    ("Grace Mbeki", ["+44 7700 900804"], None),
    ("Hugo Laurent", ["+44 7700 900829"], "short"),
    ("Jonas Becker", ["+44 7700 900846"], None),
    ("Leila Karimi", ["+44 7700 900873"], "long"),
    ("Noah (plumber)", ["+44 7700 900895"], None),
    ("Olivia Grant", ["+44 7700 900912"], "long"),
    ("Yuki Tanaka", ["+44 7700 900947"], None),
]

# The age of each conversation's last text. A leading ">" marks a text that the owner sent.
_CONVERSATIONS = [
    (MAYA, 6 * MINUTE, [
        "Are we still on for tonight?",
        ">Of course! I booked the little place by the canal for 7:30",
        "The one with the lemon tart? 🍋",
        ">That's the one",
        "Perfect. I'll come straight from the studio, so I may be ten minutes late",
        ">No rush, I'll get us a table by the window",
        "See you there 😊",
    ]),
    ("Northbank", 41 * MINUTE, ["Your verification code is 482913. Never share it with anyone."]),
    (DANIEL, 2 * HOUR, [
        "Did the client get back to you about the drawings?",
        ">Yes, they love the second option. Two small changes to the stairs",
        "Great news. Send me the notes and I'll have it done by Thursday",
        ">On their way 👍",
    ]),
    (MUM, 5 * HOUR, [
        "The tomatoes have finally turned red! Shall I keep some for Sunday?",
        ">Yes please! We'll be there around one",
        "Lovely. Drive carefully x",
    ]),
    (PRIYA, DAY + HOUR, [">How was the interview?", "I got it! I start in March 🎉", ">Well done!"]),
    (DENTIST, 2 * DAY, ["Reminder: your check-up is on Tuesday at 9:20. Reply C to confirm.", ">C"]),
    (TOM, 4 * DAY, ["Five-a-side is moved to Wednesday, same pitch", ">Count me in", "Bring the good ball"]),
    (SOFIA, 9 * DAY, ["¡Feliz cumpleaños! Have a wonderful day 🎂", ">Gracias! Come and visit soon"]),
]  # fmt: skip

# Number, kind, age and seconds.
_CALLS = [
    (DANIEL, lists.MISSED, 25 * MINUTE, 0),
    (MAYA, lists.OUTGOING, 90 * MINUTE, 312),
    (MUM, lists.INCOMING, 6 * HOUR, 1130),
    (UNKNOWN, lists.MISSED, DAY, 0),
    (PRIYA, lists.INCOMING, DAY + 2 * HOUR, 847),
    (DENTIST, lists.OUTGOING, 2 * DAY + HOUR, 96),
    (TOM, lists.DECLINED, 3 * DAY, 0),
    (TOM, lists.OUTGOING, 3 * DAY - HOUR, 58),
    (MAYA, lists.INCOMING, 5 * DAY, 204),
    (SOFIA, lists.INCOMING, 9 * DAY, 1562),
]

_DOCUMENTS = {
    "Packing list.txt": "Passport\nCharger\nWalking boots\nRaincoat\nBook for the train\n",
    "Lemon tart.txt": "4 lemons, 5 eggs, 150 g sugar, 150 ml cream.\nBake until it barely wobbles.\n",
    "Holiday budget.csv": "What,Pounds\nTrain,86\nCottage,420\nFood,160\n",
}

_FIRST_NAMES = (
    "Ada Ben Cara Dev Ella Finn Gia Hal Iris Jay Kim Leo Mia Ned Ola Paul Rosa Sam Tess Uma".split()
)
_SYLLABLES = "al bar cor den ell fair gold hart ing kirk lind mor nor ock pem rose".split()


def fill(phone):
    """Gives a phone its owner's contacts, conversations, calls, photos and files."""
    data, now = phone.lists, now_ms()
    data.me = data.card("me", "Alex Morgan", "+44 7700 900100", photo=pictures.portrait("Alex Morgan"))
    for name, numbers, hair in _PEOPLE:
        data.add_contact(name, *numbers, photo=hair and pictures.portrait(name, hair == "long"))
    for number, age, lines in reversed(_CONVERSATIONS):
        for index, line in enumerate(lines, 1 - len(lines)):
            _add_line(data, number, line, now - age + index * 3 * MINUTE)
    for number, kind, age, seconds in reversed(_CALLS):
        data.add_call(number, kind, now - age, seconds)
    phone.files.server.library += photos(30) + _videos() + _documents()


def photos(count):
    """A gallery, newest first. Beyond a few dozen, the pictures repeat."""
    times = [now_ms() - HOUR - index * 7 * HOUR for index in range(count)]
    return [
        PhoneFile(_camera_name("IMG", ts, "jpg"), pictures.landscape(index % 30), "photo", ts)
        for index, ts in enumerate(times)
    ]


def fill_full(phone, contacts=5000, texts=1000, conversations=300, calls=500):
    """The "full phone" of the benchmarks."""
    data, now, chance = phone.lists, now_ms(), random.Random(1)
    surnames = ("".join(parts).title() for parts in itertools.product(_SYLLABLES, repeat=2))
    names = itertools.cycle(f"{first} {last}" for last, first in itertools.product(surnames, _FIRST_NAMES))
    numbers = [f"+44 7700 9{index:05}" for index in range(max(contacts, conversations))]
    for number in numbers[:contacts]:
        data.add_contact(next(names), number)
    lines = [line for _number, _age, lines in _CONVERSATIONS for line in lines]
    for index in range(texts):
        ts = now - (texts - index) * 20 * MINUTE
        _add_line(data, numbers[index % conversations], chance.choice(lines), ts)
    for index in range(calls):
        kind = chance.choice([lists.INCOMING, lists.OUTGOING, lists.MISSED])
        seconds = 0 if kind == lists.MISSED else chance.randrange(600)
        data.add_call(chance.choice(numbers), kind, now - (calls - index) * HOUR, seconds)


def _add_line(data, number, line, ts):
    data.add_text(number, line.removeprefix(">"), out=line.startswith(">"), ts=ts)


def _videos():
    """Only their thumbnails are real."""
    clips = [(now_ms() - index * 3 * DAY, seconds) for index, seconds in enumerate([14, 47, 128], 1)]
    return [
        PhoneFile(
            _camera_name("VID", ts, "mp4"),
            bytes(seconds * 100_000),
            "video",
            ts,
            duration_ms=seconds * 1000,
            poster=pictures.landscape(100 + seconds),
        )
        for ts, seconds in clips
    ]


def _documents():
    return [
        PhoneFile(name, text.encode(), ts=now_ms() - index * 2 * DAY)
        for index, (name, text) in enumerate(_DOCUMENTS.items(), 1)
    ]


def _camera_name(prefix, ts, extension):
    return time.strftime(f"{prefix}_%Y%m%d_%H%M%S.{extension}", time.localtime(ts / 1000))
