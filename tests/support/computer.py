"""A user's login that exists only for one test: a home folder, an environment and two buses."""

import os
import shlex
import shutil
import subprocess
import tempfile
from contextlib import ExitStack
from pathlib import Path

from support.bus import Bus
from support.programs import stop

_INHERITED = ("PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS", "KAVEX_LOG")


class Computer:
    """Starts programs in the desktop's namespace, where they see only the services started for them.

    `env` is their environment; each service adds its address there. Whatever was started ends with
    the computer, in reverse order.
    """

    def __init__(self, network):
        self.namespace = network.desktop
        self.cleanup = ExitStack()
        # Not under pytest's folder: the paths of the sockets in here must be short.
        self.folder = Path(self.cleanup.enter_context(tempfile.TemporaryDirectory(prefix="kavex-")))
        self.home = self._make("home")
        self.runtime = self._make("run")
        self.downloads = self._make("home/Downloads")
        self._logs = self._make("logs")
        self._mounts = []
        self.env = {name: os.environ[name] for name in _INHERITED if name in os.environ} | {
            "HOME": str(self.home),
            "XDG_DATA_HOME": str(self._make("home/.local/share")),
            "XDG_CONFIG_HOME": str(self._make("home/.config")),
            "XDG_CACHE_HOME": str(self._make("home/.cache")),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "PULSE_SERVER": f"unix:{self.runtime}/sound",
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
            "RES_OPTIONS": "attempts:0",  # there is no name server to wait for
        }
        (self.home / ".config/user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        self.session_bus = self.cleanup.enter_context(Bus(self, "session"))
        self.system_bus = self.cleanup.enter_context(Bus(self, "system"))

    def spawn(self, *command, env=None, isolated=True, **options):
        """Starts a program; `options` are Popen's. Output that is not redirected goes to its `log`.

        With `isolated` false it runs outside the private network.
        """
        command = [str(word) for word in command]
        with self._log_path(command[0]).open("ab") as log:
            options = {"stdin": subprocess.DEVNULL, "stdout": log, "stderr": log} | options
            # In a session of its own, so that Ctrl+C reaches only us and we end things in order.
            options |= {"env": self.env | (env or {}), "start_new_session": True}
            if isolated:
                process = self.namespace.call(subprocess.Popen, self._wrap(command), **options)
            else:
                process = subprocess.Popen(self._wrap(command), **options)
        self.cleanup.callback(stop, process)
        return process

    def run(self, *command, **options):
        """Runs a program to its end, which must be a success, and returns what it printed."""
        process = self.spawn(*command, stdout=subprocess.PIPE, **options)
        output = process.communicate()[0]
        if process.returncode != 0:
            raise RuntimeError(f"{command} failed:\n{self.log(command[0])}")
        return output.decode()

    def mount(self, *arguments):
        """Programs started from now on see this mount, as in `mount("-t", "tmpfs", "none", folder)`."""
        self._mounts.append(shlex.join([shutil.which("mount"), *map(str, arguments)]))

    def resolve(self, names, address):
        """Programs started from now on find the host `names` at `address`."""
        text = f"127.0.0.1 localhost\n{address} {' '.join(names)}\n"
        if Path("/etc/hosts").exists():
            hosts = self.folder / "hosts"
            hosts.write_text(text)
            self.mount("--bind", hosts, "/etc/hosts")
            return
        # A system freshly made by debootstrap has no /etc/hosts to mount over: lay one over /etc.
        upper, work = (Path(tempfile.mkdtemp(dir=self.folder)) for _ in range(2))
        (upper / "hosts").write_text(text)
        self.mount("-t", "overlay", "overlay", "-o", f"lowerdir=/etc,upperdir={upper},workdir={work}", "/etc")

    def log(self, name):
        """All that the programs of this name have logged."""
        return self._log_path(name).read_text(errors="replace")

    def logs(self):
        return {path.stem: self.log(path.stem) for path in sorted(self._logs.iterdir())}

    def _wrap(self, command):
        # Each wrapper replaces itself with the next, so the process id is the program's own.
        if self._mounts:
            script = " && ".join([*self._mounts, 'exec "$@"'])
            command = [shutil.which("unshare"), "--mount", "/bin/sh", "-c", script, "sh", *command]
        return [shutil.which("setpriv"), "--pdeathsig", "KILL", *command]

    def _log_path(self, name):
        return self._logs / f"{Path(name).name}.log"

    def _make(self, name):
        path = self.folder / name
        path.mkdir(mode=0o700, parents=True)
        return path

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.cleanup.close()


class Service:
    """Something that runs on a `Computer` from `start` to `stop`, or for a `with` block."""

    def __init__(self, computer):
        self.computer = computer
        self._processes = []

    def start(self):
        raise NotImplementedError

    def stop(self):
        while self._processes:
            stop(self._processes.pop())

    def _spawn(self, *command, **options):
        self._processes.append(self.computer.spawn(*command, **options))
        return self._processes[-1]

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()
