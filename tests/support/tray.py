"""The desktop's bar, as far as a tray icon can tell: it watches for icons, reads them and clicks them."""

from dbus_next import Message, Variant

from support.computer import Service
from support.waiting import wait_until

_WATCHER = "org.kde.StatusNotifierWatcher"
_ITEM = "org.kde.StatusNotifierItem"
_MENU = "com.canonical.dbusmenu"


class Icon:
    """A program's icon, as a bar reads and clicks it: its item is on `bus`, at the unique name `item`."""

    def __init__(self, bus, item):
        self._bus, self._item = bus, item

    def get(self, name):
        """A property of the icon, such as "ToolTip"."""
        return self._bus.get(self._wait_for_item(), "/StatusNotifierItem", f"{_ITEM}.{name}")

    def click(self, x=1200, y=12):
        self._bus.call(self._wait_for_item(), "/StatusNotifierItem", f"{_ITEM}.Activate", "ii", x, y)

    def menu(self):
        """The lines by their labels, each a dictionary of its properties and its "id"."""
        _, (_, _, children) = self._call_menu("GetLayout", "iias", 0, -1, [])
        lines = [{"id": child.value[0]} | {k: v.value for k, v in child.value[1].items()} for child in children]
        return {line["label"]: line for line in lines if "label" in line}

    def choose(self, label):
        line = wait_until(lambda: self.menu().get(label), f"{label!r} in the menu")
        self._call_menu("Event", "isvu", line["id"], "clicked", Variant("i", 0), 0)

    def _call_menu(self, method, *arguments):
        return self._bus.call(self._wait_for_item(), self.get("Menu"), f"{_MENU}.{method}", *arguments)

    def _wait_for_item(self):
        return wait_until(lambda: self._item and self._bus.has(self._item) and self._item, "a tray icon")


class Tray(Service, Icon):
    """Watches for icons, and is the last one that registered."""

    def start(self):
        Icon.__init__(self, self.computer.session_bus, None)
        self._connection = self._bus.serve(_WATCHER, self._on_call)

    def stop(self):
        self._bus.leave(self._connection, _WATCHER)

    def _on_call(self, call):
        if call.member == "RegisterStatusNotifierItem":
            self._item = call.body[0]
            return Message.new_method_return(call)
        if call.member == "Get" and call.body == [_WATCHER, "IsStatusNotifierHostRegistered"]:
            return Message.new_method_return(call, "v", [Variant("b", True)])
        return None
