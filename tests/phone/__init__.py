"""The simulated phone, with the Bluetooth service and the internet relay that reach it.

A second implementation of docs/protocol.md. It shares no code with the program, so that a mistake
cannot pass by being made on both sides. Start reading at `Phone`.
"""

from phone.bluez import Bluez
from phone.file_server import PhoneFile
from phone.peripheral import Peripheral
from phone.phone import Phone
from phone.relay import Relay

__all__ = ["Bluez", "Peripheral", "Phone", "PhoneFile", "Relay"]
