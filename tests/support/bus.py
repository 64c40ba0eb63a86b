"""A private D-Bus, with a synchronous client for tests."""

import subprocess

from dbus_next import DBusError, Message, MessageType
from dbus_next.aio import MessageBus

from support.loop import Loop, on_loop
from support.waiting import wait_until

# No service folders: a service is on the bus only if the test started it.
_CONFIGURATION = """<busconfig>
  <type>session</type>
  <listen>{address}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

_DAEMON = ("org.freedesktop.DBus", "/org/freedesktop/DBus")


class Client:
    """A synchronous client of a bus at `address`.

    `connection` is a dbus-next connection that lives on `loop`, for exporting objects and hearing
    signals.
    """

    def __init__(self, address):
        self.address = address
        self.loop = Loop()
        self.connection = self.loop.call(self.connect)

    async def connect(self):
        """A further connection, living on the loop that awaits it."""
        return await MessageBus(self.address).connect()

    @on_loop
    async def call(self, name, path, method, signature="", *arguments):
        """Calls `method`, given with its interface, and returns the list of its results."""
        interface, member = method.rsplit(".", 1)
        reply = await self.connection.call(
            Message(name, path, interface, member, signature=signature, body=list(arguments))
        )
        if reply.message_type == MessageType.ERROR:
            raise DBusError(reply.error_name, " ".join(map(str, reply.body)))
        return reply.body

    def get(self, name, path, qualified_property):
        interface, member = qualified_property.rsplit(".", 1)
        return self.call(name, path, "org.freedesktop.DBus.Properties.Get", "ss", interface, member)[0].value

    @on_loop
    async def serve(self, name, on_call):
        """Owns `name` on a new connection. `on_call` gets each method call, and returns its reply or None."""
        connection = await self.connect()
        connection.add_message_handler(
            lambda message: on_call(message) if message.message_type == MessageType.METHOD_CALL else None
        )
        await connection.request_name(name)
        return connection

    @on_loop
    async def emit(self, connection, path, signal, signature, *arguments):
        """Sends `signal`, given with its interface, from a connection that `serve` made."""
        await connection.send(Message.new_signal(path, *signal.rsplit(".", 1), signature, list(arguments)))

    def listen(self, interface, on_signal):
        """Calls `on_signal` with the arguments of every signal of `interface`."""

        def on_message(message):
            if message.interface == interface:
                on_signal(*message.body)

        self.loop.call(self.connection.add_message_handler, on_message)
        self.call(*_DAEMON, "org.freedesktop.DBus.AddMatch", "s", f"type=signal,interface={interface}")

    def leave(self, connection, name):
        """Ends what `serve` began."""
        self.loop.call(connection.disconnect)
        wait_until(lambda: not self.has(name), f"{name} to leave the bus")

    def has(self, name):
        return self.call(*_DAEMON, "org.freedesktop.DBus.NameHasOwner", "s", name)[0]

    def owner(self, name):
        """The unique name of the connection that owns `name`."""
        return self.call(*_DAEMON, "org.freedesktop.DBus.GetNameOwner", "s", name)[0]

    def wait_for(self, name):
        wait_until(lambda: self.has(name), f"{name} on the bus")

    def __enter__(self):
        return self

    def close(self):
        self.loop.call(self.connection.disconnect)
        self.loop.close()

    def __exit__(self, *_):
        self.close()


class Bus(Client):
    """The "session" or the "system" bus of a computer."""

    def __init__(self, computer, kind):
        address = f"unix:path={computer.runtime}/{kind}-bus"
        configuration = computer.folder / f"{kind}-bus.conf"
        configuration.write_text(_CONFIGURATION.format(address=address))
        daemon = computer.spawn(
            "dbus-daemon",
            "--nofork",
            "--print-address",
            "--config-file",
            configuration,
            stdout=subprocess.PIPE,
        )
        with daemon.stdout:
            if not daemon.stdout.readline():
                raise RuntimeError(f"no {kind} bus:\n{computer.log('dbus-daemon')}")
        computer.env[f"DBUS_{kind.upper()}_BUS_ADDRESS"] = address
        super().__init__(address)
