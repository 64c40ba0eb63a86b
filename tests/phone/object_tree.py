"""A D-Bus service that publishes a changing tree of objects through an object manager at "/"."""

import asyncio
import inspect

from dbus_next import DBusError, Message, MessageType

_MANAGER = "org.freedesktop.DBus.ObjectManager"
_PROPERTIES = "org.freedesktop.DBus.Properties"
_DAEMON = "org.freedesktop.DBus"


class ObjectTree:
    """Each object has one interface, with properties given as variants. Lives on `loop`.

    `on_call(message)`, which may be a coroutine function, serves the objects' own methods; it returns
    nothing or raises DBusError. `on_client_left(name)` hears of each client that leaves the bus.
    """

    def __init__(self, loop, on_call, on_client_left):
        self._loop, self._on_call, self._on_client_left = loop, on_call, on_client_left
        self._objects = {}
        self._extensions = {}  # properties, by path and interface
        self._outgoing = asyncio.Queue()
        self._connection = None

    async def publish(self, bus, name):
        self._connection = await bus.connect()
        self._connection.add_message_handler(self._on_message)
        rule = f"type='signal',sender='{_DAEMON}',member='NameOwnerChanged'"
        await self._connection.call(
            Message(_DAEMON, "/org/freedesktop/DBus", _DAEMON, "AddMatch", signature="s", body=[rule])
        )
        self._sender = self._loop.start(self._send_in_order())
        await self._connection.request_name(name)

    def vanish(self):
        """Leaves the bus without a word about its objects, as a crashed service does."""
        self._sender.cancel()
        self._connection.disconnect()
        self._connection = None

    def __contains__(self, path):
        return path in self._objects

    def add(self, path, interface, **properties):
        self._objects[path] = (interface, properties)
        self._signal("/", _MANAGER, "InterfacesAdded", "oa{sa{sv}}", path, {interface: dict(properties)})

    def extend(self, path, interface, **properties):
        """Gives an object a further interface, which has nothing but properties to get one by one."""
        self._extensions[path, interface] = properties

    def remove_below(self, root):
        for path in sorted(self._objects, reverse=True):
            if path.startswith(root + "/"):
                self.remove(path)

    def remove(self, path):
        self.remove_below(path)
        self._signal("/", _MANAGER, "InterfacesRemoved", "oas", path, [self._objects.pop(path)[0]])

    def change(self, path, **changes):
        interface, properties = self._objects[path]
        properties.update(changes)
        self._signal(path, _PROPERTIES, "PropertiesChanged", "sa{sv}as", interface, changes, [])

    def _on_message(self, message):
        if message.message_type == MessageType.METHOD_CALL:
            self._loop.start(self._answer(message))
            return True
        if message.member == "NameOwnerChanged" and not message.body[2]:
            self._on_client_left(message.body[0])
        return False

    async def _answer(self, call):
        try:
            signature, *body = await self._serve(call)
            reply = Message.new_method_return(call, signature, body)
        except DBusError as error:
            reply = Message.new_error(call, error.type, error.text)
        self._outgoing.put_nowait(reply)

    async def _serve(self, call):
        if (call.path, call.interface, call.member) == ("/", _MANAGER, "GetManagedObjects"):
            objects = {path: {name: dict(values)} for path, (name, values) in self._objects.items()}
            return "a{oa{sa{sv}}}", objects
        if call.path not in self._objects:
            raise DBusError(f"{_DAEMON}.Error.UnknownObject", f"No object at {call.path}")
        interface, properties = self._objects[call.path]
        if call.interface == interface:
            if inspect.iscoroutine(result := self._on_call(call)):
                await result
            return ("",)
        if (call.interface, call.member, call.body) == (_PROPERTIES, "GetAll", [interface]):
            return "a{sv}", dict(properties)
        if (call.interface, call.member) == (_PROPERTIES, "Get"):
            if call.body[0] != interface:
                properties = self._extensions.get((call.path, call.body[0]), {})
            if call.body[1] not in properties:
                raise DBusError(f"{_DAEMON}.Error.InvalidArgs", f"No such property '{call.body[1]}'")
            return "v", properties[call.body[1]]
        raise DBusError(f"{_DAEMON}.Error.UnknownMethod", f"No method {call.member}")

    def _signal(self, path, interface, member, signature, *body):
        if self._connection:
            self._outgoing.put_nowait(Message.new_signal(path, interface, member, signature, list(body)))

    async def _send_in_order(self):
        # One at a time: the library takes a full socket for a broken one.
        while True:
            await self._connection.send(await self._outgoing.get())
