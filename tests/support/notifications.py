"""A notification server whose notifications a test can read and answer."""

import itertools

from dbus_next import Message

from support.computer import Service
from support.waiting import Inbox, wait_until

_NAME = "org.freedesktop.Notifications"
_PATH = "/org/freedesktop/Notifications"


class Notifications(Service):
    """`received` has every notification so far, and `shown` those still up, by id."""

    def __init__(self, computer, capabilities=("actions", "body-markup", "inline-reply")):
        super().__init__(computer)
        self._bus = computer.session_bus
        self._capabilities = list(capabilities)
        self.received = Inbox()

    def start(self):
        self.shown = {}
        self._ids = itertools.count(1)
        self._connection = self._bus.serve(_NAME, self._on_call)

    def stop(self):
        self._bus.leave(self._connection, _NAME)

    def press(self, notification, title):
        self._signal("ActionInvoked", notification, notification["buttons"][title])

    def reply(self, notification, text):
        self._signal("NotificationReplied", notification, text)

    def wait_empty(self):
        wait_until(lambda: not self.shown, "every notification to be withdrawn")

    def _signal(self, name, notification, text):
        self._bus.emit(self._connection, _PATH, f"{_NAME}.{name}", "us", notification["id"], text)

    def _on_call(self, call):
        if call.member == "GetCapabilities":
            return Message.new_method_return(call, "as", [self._capabilities])
        if call.member == "Notify":
            return Message.new_method_return(call, "u", [self._show(*call.body)])
        if call.member == "CloseNotification":
            self.shown.pop(call.body[0], None)
            return Message.new_method_return(call)
        return None

    def _show(self, _application, replaced, _icon, title, body, actions, hints, expiry):
        notification = {name: hint.value for name, hint in hints.items()} | {
            "id": replaced or next(self._ids),
            "title": title,
            "body": body,
            "buttons": dict(zip(actions[1::2], actions[::2])),
            "expiry": expiry,
        }
        self.shown[notification["id"]] = notification
        self.received.put(notification)
        return notification["id"]
