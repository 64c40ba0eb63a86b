"""The primitives under every protected exchange."""

import base64
import hmac

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.kdf.hkdf import HKDF


def b64(data):
    """URL-safe base64 without padding: the form of the handshake, pairing and envelopes."""
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def unb64(text):
    data = base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))
    if b64(data) != text:
        raise ValueError(f"not canonical URL-safe base64: {text!r}")
    return data


def standard_b64(data):
    """Standard base64 with padding: the form of photos and of the keys for files and Wi-Fi."""
    return base64.b64encode(data).decode()


def mac(key, *parts):
    return hmac.digest(key, b"".join(parts), "sha256")


def hkdf(material, salt, info, length):
    return HKDF(hashes.SHA256(), length, salt, info).derive(material)


class KeyPair:
    """A fresh P-256 key pair."""

    def __init__(self):
        self._private = ec.generate_private_key(ec.SECP256R1())
        self.public = self._private.public_key().public_bytes(
            serialization.Encoding.X962, serialization.PublicFormat.UncompressedPoint
        )

    def agree(self, public):
        peer = ec.EllipticCurvePublicKey.from_encoded_point(ec.SECP256R1(), public)
        return self._private.exchange(ec.ECDH(), peer)
