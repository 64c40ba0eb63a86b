"""A throw-away computer to run Kavex on: its network, buses, sound, keyring and screen.

Every service is the real program, started privately, and every class is a context manager, so that
benchmarks and the demo use them as they are. `support.fixtures` hands them to pytest.
"""
