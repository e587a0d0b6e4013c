#!/usr/bin/python3
"""Keeps the application open under a virtual X server for a walk driven by hand, one step at a time.

`serve` starts an X server of the given size and a session bus, then the application from fresh folders in the
given language, and listens on a local socket. `send` hands it a piece of Python, run with the helpers below in
scope; what the piece prints comes back. The application and its X server end with `send 'quit()'` or when
`serve` is stopped.

  /work/helper-tools/netns-run /usr/bin/python3 scripts/walk_shell.py serve build/release/src/app/brixo \\
      --socket /tmp/walk/shell --display 120 --size 900x700 --language es &
  /usr/bin/python3 scripts/walk_shell.py send /tmp/walk/shell 'click("Modo Servidor"); shot("/tmp/walk/1.png")'

Helpers: nodes(), dump(), find(name), click(name_or_node), click_at(x, y), type_text(text), key(keysym),
settle(seconds), shot(path), sweep(folder), quit(). Nothing in CI runs it; it needs the system Python, where pyatspi lives.
"""

import argparse
import contextlib
import io
import os
import socket
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
from atspi_sign_in import (  # noqa: E402
    application_environment, pump_events, settle, start_desktop, stop_children)

LOCALES = {"en": "en_US.UTF-8", "es": "es_ES.UTF-8"}


class Shell:
    def __init__(self, pyatspi, app_process, display):
        self.pyatspi, self.app_process, self.display = pyatspi, app_process, display
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.running = True

    def application(self):
        for index in range(self.desktop.childCount):
            app = self.desktop.getChildAtIndex(index)
            if app is not None and app.name == "brixo":
                return app
        return None

    def nodes(self):
        """Every showing node with a name or a description, as (name, role, x, y, width, height, node)."""
        pump_events()
        app = self.application()
        if app is None:
            return []
        found = []

        def visit(node):
            try:
                if not node.getState().contains(self.pyatspi.STATE_SHOWING):
                    return
                label = node.name or node.description
                if label:
                    box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
                    found.append((label, node.getRoleName(), box.x, box.y, box.width, box.height, node))
                for index in range(node.childCount):
                    visit(node.getChildAtIndex(index))
            except Exception:
                # A node went while the tree was read.
                pass

        for index in range(app.childCount):
            visit(app.getChildAtIndex(index))
        return found

    def dump(self, contains=""):
        for label, role, x, y, width, height, _ in self.nodes():
            if contains.lower() in label.lower():
                print("%-50s %-14s %5d %5d %4dx%-4d" % (label[:50].replace("\n", " "), role, x, y, width, height))

    def find(self, name, index=-1, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            matches = [entry for entry in self.nodes() if entry[0] == name]
            if matches:
                return matches[index]
            if time.monotonic() > deadline:
                raise LookupError("nothing named %r shows" % name)
            time.sleep(0.25)

    def click(self, target, index=-1):
        entry = self.find(target, index) if isinstance(target, str) else target
        self.click_at(entry[2] + entry[4] // 2, entry[3] + entry[5] // 2)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), check=True, env=dict(os.environ, DISPLAY=self.display))

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))
        self.settle(0.6)

    def type_text(self, text):
        self.xdotool("type", "--delay", "40", text)
        self.settle(0.3)

    def key(self, *keysyms):
        self.xdotool("key", *keysyms)
        self.settle(0.5)

    def settle(self, seconds):
        settle(seconds, 0.05)

    def shot(self, path):
        subprocess.run(["import", "-window", "root", path], check=True, env=dict(os.environ, DISPLAY=self.display))
        print(path)

    def sweep(self, folder):
        """A screenshot of every module of the rail and of every section in a module's side column."""
        os.makedirs(folder, exist_ok=True)
        rail = [entry[0] for entry in self.nodes() if entry[1] == "list item" and entry[2] == 0]
        for module_index, module in enumerate(rail):
            self.click(self.find(module, 0))
            self.settle(2)
            self.shot(os.path.join(folder, "%d-%s.png" % (module_index, module)))
            sections = [entry[0] for entry in self.nodes()
                        if entry[1] == "list item" and entry[2] > 0 and entry[4] < 300 and entry[2] < 120]
            for section_index, section in enumerate(sections):
                matches = [entry for entry in self.nodes() if entry[0] == section and entry[1] == "list item"]
                self.click(matches[-1])
                self.settle(2.5)
                self.shot(os.path.join(folder, "%d-%s-%d-%s.png" % (module_index, module, section_index, section)))

    def quit(self):
        self.running = False

    def scope(self):
        names = ("nodes", "dump", "find", "click", "click_at", "type_text", "key", "settle", "shot", "sweep", "quit")
        return {name: getattr(self, name) for name in names} | {"shell": self}


def serve(arguments):
    folders = tempfile.TemporaryDirectory()
    environment = application_environment(folders.name)
    environment["LANG"] = environment["LC_ALL"] = LOCALES[arguments.language]
    children = []
    if os.path.exists(arguments.socket):
        os.unlink(arguments.socket)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(arguments.socket)
    os.chmod(arguments.socket, 0o600)
    listener.listen(1)
    try:
        start_desktop(environment, children, arguments.display, arguments.size + "x24")
        import pyatspi

        app_process = subprocess.Popen([arguments.executable], env=environment)
        children.append(app_process)
        shell = Shell(pyatspi, app_process, environment["DISPLAY"])
        scope = shell.scope()
        while shell.running and app_process.poll() is None:
            connection, _ = listener.accept()
            with connection:
                code = receive(connection).decode()
                output = io.StringIO()
                with contextlib.redirect_stdout(output):
                    try:
                        exec(code, scope)
                    except Exception:
                        traceback.print_exc(file=output)
                connection.sendall(output.getvalue().encode())
        print("the application ended with %s" % app_process.poll(), file=sys.stderr)
    finally:
        listener.close()
        os.unlink(arguments.socket)
        stop_children(children, timeout=20)


def receive(connection):
    chunks = []
    while chunk := connection.recv(65536):
        chunks.append(chunk)
    return b"".join(chunks)


def send(arguments):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect(arguments.socket)
        connection.sendall(arguments.code.encode())
        connection.shutdown(socket.SHUT_WR)
        sys.stdout.write(receive(connection).decode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    serving = commands.add_parser("serve")
    serving.add_argument("executable")
    serving.add_argument("--socket", required=True)
    serving.add_argument("--display", required=True)
    serving.add_argument("--size", default="1280x800")
    serving.add_argument("--language", choices=sorted(LOCALES), default="es")
    sending = commands.add_parser("send")
    sending.add_argument("socket")
    sending.add_argument("code")
    arguments = parser.parse_args()
    serve(arguments) if arguments.command == "serve" else send(arguments)


if __name__ == "__main__":
    main()
