"""The 8-character pairing code, and the CPace exchange in which a desktop proves that it knows it."""

import hashlib
import secrets

from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from phone.crypto import hkdf, mac

_ALPHABET = "23456789ABCDEFGHJKMNPQRSTVWXY"
_P = 2**255 - 19
_A = 486662


def new_code():
    values = [secrets.randbelow(len(_ALPHABET)) for _ in range(7)]
    check = sum(place * value for place, value in enumerate(values, 1)) % len(_ALPHABET)
    return "".join(_ALPHABET[value] for value in [*values, check])


class Exchange:
    """The responder's side of one attempt, made from the desktop's share."""

    def __init__(self, code, their_share):
        scalar = X25519PrivateKey.generate()
        self.share = scalar.exchange(X25519PublicKey.from_public_bytes(_generator(code.encode())))
        shared = scalar.exchange(X25519PublicKey.from_public_bytes(their_share))
        transcript = _lv(b"CPace255_ISK", b"", shared, their_share, b"", self.share, b"")
        keys = hkdf(hashlib.sha512(transcript).digest(), b"kavex-code-salt-1", b"kavex-code-key", 64)
        self.expected_proof = mac(keys[:32], _lv(their_share, b""))
        self._cipher = AESGCM(keys[32:])

    def seal(self, offer_text):
        return self._cipher.encrypt(bytes(12), offer_text.encode(), b"kavex-code-offer-aad")


def _lv(*items):
    # Every item here is shorter than 128 bytes, so its length in LEB128 is one byte.
    return b"".join(bytes([len(item)]) + item for item in items)


def _generator(code):
    padding = bytes(127 - len(_lv(b"CPace255", code)))
    digest = hashlib.sha512(_lv(b"CPace255", code, padding, b"kavex-code-pair-v1" + b"lan", b"")).digest()
    return _elligator(digest[:32])


def _elligator(field_bytes):
    u = int.from_bytes(field_bytes, "little") % 2**255
    v = -_A * pow(1 + 2 * u * u, -1, _P) % _P
    is_square = pow(v**3 + _A * v * v + v, (_P - 1) // 2, _P) == 1
    return (v if is_square else (-v - _A) % _P).to_bytes(32, "little")
