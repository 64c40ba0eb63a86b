"""Just enough of WebDriver to use a page as a person would."""

import http.client
import json

from support.waiting import PATIENCE, wait_until

_ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
_KEYS = {
    "Backspace": "\ue003", "Tab": "\ue004", "Enter": "\ue006", "Shift": "\ue008", "Control": "\ue009",
    "Alt": "\ue00a", "Escape": "\ue00c", "Space": "\ue00d", "End": "\ue010", "Home": "\ue011",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Delete": "\ue017", "Meta": "\ue03d",
}  # fmt: skip

# The page may redraw between finding an element and using it, or may still be sliding it in.
_PASSING = ("no such element", "stale element reference", "element not interactable", "element click intercepted")


class WebDriverError(Exception):
    def __init__(self, answer):
        super().__init__(f"{answer['error']}: {answer.get('message', '')}")
        self.kind = answer["error"]


class Session:
    """One session with a driver that listens on `port` in `namespace`."""

    def __init__(self, namespace, port):
        self._namespace = namespace
        self._port = port
        self._prefix = ""
        self._window = None
        timeouts = {"script": PATIENCE * 1000}
        session = self.send("POST", "/session", {"capabilities": {"alwaysMatch": {"timeouts": timeouts}}})
        self._prefix = f"/session/{session['sessionId']}"

    def send(self, method, path, body=None, window=None):
        if window and window != self._window:
            self.send("POST", "/window", {"handle": window})
            self._window = window
        connection = http.client.HTTPConnection("127.0.0.1", self._port)
        connection.sock = self._namespace.connect("127.0.0.1", self._port, timeout=2 * PATIENCE)
        try:
            connection.request(method, self._prefix + path, None if body is None else json.dumps(body))
            response = connection.getresponse()
            value = json.load(response)["value"]
        finally:
            connection.close()
        if response.status != 200:
            raise WebDriverError(value)
        return value

    def pages(self):
        return [Page(self, handle) for handle in self.send("GET", "/window/handles")]


_LEFTS = """
    const [selector, ...parts] = arguments;
    const left = (part) => {
        for (const element of document.querySelectorAll(selector)) {
            const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
            for (let node; (node = walker.nextNode()); ) {
                const at = node.data.indexOf(part);
                if (at < 0) continue;
                const range = document.createRange();
                range.setStart(node, at);
                range.setEnd(node, at + part.length);
                return range.getBoundingClientRect().left;
            }
        }
        return null;
    };
    return parts.map(left);
"""


class Page:
    """One window's page. Whatever takes a CSS selector waits until its element is there."""

    def __init__(self, session, window):
        self._session = session
        self._window = window

    def script(self, body, *arguments):
        """Runs the body of an async function, which may `await`, read `arguments` and `return`."""
        source = f"return (async function () {{ {body}\n }}).apply(null, arguments);"
        return self._send("POST", "/execute/sync", {"script": source, "args": arguments})

    def wait(self, expression, *arguments):
        """Waits until a JavaScript expression is true, and returns its value."""
        return wait_until(lambda: self.script(f"return {expression};", *arguments), expression)

    def invoke(self, name, /, **arguments):
        """Invokes one of the shell's commands. A rejection raises `WebDriverError`."""
        call = "return kavex.invoke(...arguments).catch((reason) => { throw new Error(reason); });"
        return self.script(call, name, arguments)

    def record_events(self):
        """From now on, `wait_event` finds the events that reach this page."""
        self.script("window.heard = []; kavex.listen('kavex', (event) => heard.push(event));")

    def wait_event(self, name):
        return self.wait("heard.find((event) => event.ev === arguments[0])", name)

    def texts(self, selector):
        """The text of every matching element, at once and without waiting."""
        return self.script("return [...document.querySelectorAll(arguments[0])].map((e) => e.innerText);", selector)

    def wait_text(self, selector, text=""):
        """Waits for a matching element that holds `text`, and returns all of its text."""
        found = wait_until(lambda: [each for each in self.texts(selector) if text in each], f"{text!r} in {selector}")
        return found[0]

    def lefts(self, selector, *parts):
        """Where on the screen each of these parts of a text begins, in the first element that holds it."""
        return self.script(_LEFTS, selector, *parts)

    def wait_gone(self, selector):
        self.wait("!document.querySelector(arguments[0])", selector)

    def click(self, selector):
        self._use(selector, "click", {})

    def shift_click(self, selector):
        """Needs the element to be in view and at rest."""
        element = self._send("POST", "/element", {"using": "css selector", "value": selector})
        shift, rest = {"value": _KEYS["Shift"]}, {"type": "pause"}
        keys = [{"type": "keyDown"} | shift, rest, rest, {"type": "keyUp"} | shift]
        pointer = [{"type": "pointerMove", "origin": element, "x": 0, "y": 0}]
        pointer += [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        keyboard = {"type": "key", "id": "keyboard", "actions": keys}
        mouse = {"type": "pointer", "id": "mouse", "actions": pointer}
        self._send("POST", "/actions", {"actions": [keyboard, mouse]})

    def type(self, selector, text):
        """Types into a field, or gives a file field its path."""
        self._use(selector, "value", {"text": text})

    def press(self, *keys):
        """Presses keys together, as in `press("Control", "f")` or `press("Escape")`."""
        values = [_KEYS.get(key, key) for key in keys]
        strokes = [{"type": "keyDown", "value": value} for value in values]
        strokes += [{"type": "keyUp", "value": value} for value in reversed(values)]
        self._send("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": strokes}]})

    def reload(self):
        # The driver's own "refresh" never answers for a view that it did not open itself.
        self.script("window.leaving = true; setTimeout(() => location.reload());")
        self.wait("!window.leaving && document.readyState === 'complete'")

    def _use(self, selector, verb, body):
        def attempt():
            try:
                element = self._send("POST", "/element", {"using": "css selector", "value": selector})
                self._send("POST", f"/element/{element[_ELEMENT]}/{verb}", body)
                return True
            except WebDriverError as error:
                if error.kind not in _PASSING:
                    raise
                return False

        wait_until(attempt, f"a usable {selector}")

    def _send(self, method, path, body=None):
        return self._session.send(method, path, body, self._window)
