"""An event loop on a thread of its own, behind a synchronous face."""

import asyncio
import contextlib
import functools
import inspect
import threading

from support.waiting import PATIENCE


class Loop:
    """Runs asynchronous equipment, in `namespace` if one is given.

    An exception that nobody awaited is raised by `close`, so a broken callback fails its test.
    """

    def __init__(self, namespace=None):
        self._loop = asyncio.new_event_loop()
        self._loop.set_exception_handler(self._remember)
        self._failures = []
        self._tasks = set()
        self._thread = threading.Thread(target=self._loop.run_forever, daemon=True)
        if namespace:
            namespace.call(self._thread.start)
        else:
            self._thread.start()

    def call(self, function, *args, **kwargs):
        """Runs a function or a coroutine function on the loop and returns its result."""
        if threading.current_thread() is self._thread:
            return function(*args, **kwargs)

        async def run():
            result = function(*args, **kwargs)
            return await result if inspect.iscoroutine(result) else result

        return asyncio.run_coroutine_threadsafe(run(), self._loop).result(PATIENCE)

    def post(self, function, *args):
        """Like `call` without the wait, so that two loops may talk to each other."""
        with contextlib.suppress(RuntimeError):  # closed: nobody is left to tell
            self._loop.call_soon_threadsafe(function, *args)

    def start(self, coroutine):
        """Starts a background task. Only on the loop's thread."""
        task = self._loop.create_task(coroutine)
        self._tasks.add(task)
        task.add_done_callback(self._finished)
        return task

    def later(self, seconds, function, *args):
        """Calls a function after a while. Only on the loop's thread."""
        return self._loop.call_later(seconds, function, *args)

    def close(self):
        self.call(self._cancel_tasks)
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join()
        self._loop.close()
        if self._failures:
            raise self._failures[0]

    async def _cancel_tasks(self):
        tasks = asyncio.all_tasks() - {asyncio.current_task()}
        for task in tasks:
            task.cancel()
        await asyncio.gather(*tasks, return_exceptions=True)

    def _finished(self, task):
        self._tasks.discard(task)
        if not task.cancelled() and task.exception():
            self._failures.append(task.exception())

    def _remember(self, _loop, context):
        failure = context.get("exception")
        # Peers come and go at any moment here; that is no fault of the equipment.
        if failure and not isinstance(failure, (OSError, EOFError, asyncio.CancelledError)):
            self._failures.append(failure)


def on_loop(method):
    """Lets any thread call a method whose body must run on `self.loop`."""

    @functools.wraps(method)
    def call(self, *args, **kwargs):
        return self.loop.call(method, self, *args, **kwargs)

    return call
