"""`./run demo`: the real program on the user's screen, beside the simulated phone.

It gets a network, a session bus, a keyring and a home folder of its own, and all of them go when the demo
ends, which Kavex quitting does not do.
"""

from support.network import allow_namespaces

allow_namespaces()
