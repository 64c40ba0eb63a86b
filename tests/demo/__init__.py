"""`./run demo`: the real program on the user's screen, beside the simulated phone.

It gets a network, a session bus, a keyring, a sound server and a home folder of its own, and all of them
go when the demo ends, which Kavex quitting does not do. Its speaker plays on the user's own, and its
microphone hears a voice of the demo's.
"""

from support.network import allow_namespaces

allow_namespaces()
