#!/usr/bin/python3
"""A restaurant's day on three PCs of one machine: one server and two tills, each the real application with its
own data folders, X server and session bus, driven over the accessibility bus.

Run it inside a loopback-only network namespace, with the system Python (where pyatspi lives); nothing in CI
runs it:
  /work/helper-tools/netns-run /usr/bin/python3 scripts/three_pcs_walk.py build/release/src/app/brixo out/
Walks: the server's set-up and sign-in, each till through the client mode to the server's sign-in, the kick of
a till from the server's device list with its cashier's sign-out and sign-in, a kill -9 of the server and its
restart, then copies the three files through SQLite's backup API and compares their
business tables, and lists the server's audit rows of sign-ins. It prints the times it measures and leaves a
screenshot of each step in the output folder.
Environment: WALK_DISPLAY (first of three display numbers, default 110), WALK_SYNC_PORT (default 8080).

Each PC has its own accessibility bus, and a process reads only the bus it started with: every PC has an
agent (this script with --agent) that finds and presses controls on its bus, told what to do over a pipe.
"""

import json
import os
import signal
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
from atspi_sign_in import (  # noqa: E402
    accessible_label, application_environment, fail, find_application, showing_nodes, start_session_bus,
    start_x_server, stop_children, wait_for)

ADMIN = "Boss"
PASSWORD = "secret1"
# Rows each PC keeps for itself or writes on its own: the rest must be equal on the three PCs.
LOCAL_TABLES = {"sync_logs", "command_results", "sqlite_sequence", "android_metadata"}
# Columns that differ by design: a password hash never leaves the server, a replica numbers the permission
# rows of its snapshot itself, and each PC stamps its own upgrade markers.
OWN_COLUMNS = {"users": {"password"}, "permissions": {"id"}, "app_settings": {"updated_at"}}


class Agent:
    """The accessibility side of one PC: answers one JSON request a line."""

    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.buttons = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB)
        self.fields = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)

    def label_of(self, node):
        return accessible_label(self.pyatspi, node)

    def showing(self, roles):
        return showing_nodes(self.pyatspi, find_application(self.desktop), roles)

    def find(self, name, roles, timeout, contains=False):
        def match(node):
            label = self.label_of(node) or ""
            return name in label if contains else label == name
        return wait_for(repr(name), lambda: next((n for n in self.showing(roles) if match(n)), None), timeout,
                        fatal=False)

    def click(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2,
                                                 self.pyatspi.MOUSE_B1C)

    def serve(self):
        for line in sys.stdin:
            request = json.loads(line)
            for attempt in range(3):
                try:
                    answer = self.answer(request)
                    break
                except Exception as error:
                    # A node that went while it was read (a page replaced): the next look sees the new one. A
                    # request that keeps failing is told, and the walk decides.
                    answer = {"ok": False, "error": str(error)}
                    time.sleep(0.5)
            print(json.dumps(answer), flush=True)

    def answer(self, request):
        what, name = request["do"], request.get("name")
        timeout = request.get("timeout", 30.0)
        roles = {"button": self.buttons, "field": self.fields, "any": None}[request.get("roles", "button")]
        if what == "names":
            return {"ok": True, "names": sorted({self.label_of(n) or "" for n in self.showing(roles)})}
        node = self.find(name, roles, timeout, request.get("contains", False))
        if node is None:
            return {"ok": False, "error": "no %r among %r" % (
                name, sorted({self.label_of(n) or "" for n in self.showing(roles)}))}
        if what == "click":
            self.click(node)
        elif what == "type":
            self.click(node)
            wait_for("focus", lambda: True if node.getState().contains(self.pyatspi.STATE_FOCUSED) else None, 10,
                     fatal=False)
            self.pyatspi.Registry.generateKeyboardEvent(0, request["text"], self.pyatspi.KEY_STRING)
            wait_for("typed", lambda: True if node.queryText().characterCount >= len(request["text"]) else None,
                     10, fatal=False)
        return {"ok": True, "at": time.monotonic()}


class Pc:
    """One PC: its folders, X server, bus, application and agent."""

    def __init__(self, name, executable, root, display, sync_port):
        self.name, self.executable = name, executable
        self.folder = os.path.join(root, name)
        os.makedirs(self.folder, exist_ok=True)
        self.environment = application_environment(self.folder)
        self.environment["BRIXO_SYNC_PORT"] = str(sync_port)
        self.environment["BRIXO_DEMO_PHOTOS"] = "0"
        self.children = [start_x_server(self.environment, str(display))]
        self.children.append(start_session_bus(self.environment))
        self.app = None
        self.agent = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--agent"], env=self.environment,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.children.append(self.agent)

    def start(self):
        log = open(os.path.join(self.folder, "app.log"), "a")
        self.app = subprocess.Popen([self.executable], env=self.environment, stdout=log, stderr=subprocess.STDOUT)
        return time.monotonic()

    def kill(self):
        self.app.send_signal(signal.SIGKILL)
        self.app.wait()

    def ask(self, request, fatal=True):
        self.agent.stdin.write(json.dumps(request) + "\n")
        self.agent.stdin.flush()
        answer = json.loads(self.agent.stdout.readline())
        if fatal and not answer["ok"]:
            self.screenshot("failed")
            fail("%s: %s" % (self.name, answer["error"]))
        return answer

    def click(self, name, **options):
        return self.ask(dict(options, do="click", name=name))

    def type(self, name, text, **options):
        return self.ask(dict(options, do="type", name=name, text=text, roles="field"))

    def wait(self, name, timeout=60.0, **options):
        return self.ask(dict(options, do="wait", name=name, timeout=timeout))["at"]

    def screenshot(self, step):
        path = os.path.join(os.path.dirname(self.folder), "%s-%s.png" % (self.name, step))
        subprocess.run(["import", "-display", self.environment["DISPLAY"], "-window", "root", path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def database(self):
        for base, _, files in os.walk(os.path.join(self.folder, "data")):
            for name in files:
                if name.endswith(".db") or name.endswith(".sqlite"):
                    return os.path.join(base, name)
        fail("%s has no database file" % self.name)

    def stop(self):
        if self.app is not None and self.app.poll() is None:
            self.children.append(self.app)
        stop_children(self.children, timeout=15)


def sign_in(pc, user, password):
    """From the sign-in page to the root page: the seconds from pressing "Sign in" to the root page."""
    pc.type("User", user)
    pc.type("Password", password)
    pressed = pc.click("Sign in")["at"]
    return pc.wait("Closed Shift", 60.0, contains=True) - pressed


def set_up_server(pc):
    pc.start()
    pc.click("Server Mode", timeout=60.0)
    pc.type("Username", ADMIN)
    pc.type("Password", PASSWORD)
    pc.type("Confirm Password", PASSWORD)
    pc.click("Create Administrator")
    seconds = sign_in(pc, ADMIN, PASSWORD)
    pc.screenshot("01-signed-in")
    return seconds


def reach_server_sign_in(pc, port, step):
    """From the start-up page through the client mode and discovery to the server's sign-in page."""
    pc.click("Client Mode (POS)", timeout=60.0)
    pc.screenshot(step + "-setup")
    # The server found by discovery is listed with its address.
    pc.click("127.0.0.1:%d" % port, contains=True, timeout=30.0)
    pc.wait("User", 60.0, roles="field")
    pc.screenshot(step + "-server-sign-in")


def connect_till(pc, port):
    pc.start()
    reach_server_sign_in(pc, port, "01")
    seconds = sign_in(pc, ADMIN, PASSWORD)
    pc.screenshot("03-signed-in")
    return seconds


def kick(server, tills, port):
    """The server disconnects a till from its device list; that till's cashier signs out and in again."""
    server.click("Settings")
    server.click("Server", timeout=30.0)
    server.wait("Disconnect", 30.0)
    server.screenshot("02-devices")
    server.click("Disconnect")
    kicked = None
    deadline = time.monotonic() + 30.0
    while kicked is None and time.monotonic() < deadline:
        kicked = next((till for till in tills if till.ask(
            {"do": "wait", "name": "Device disconnected", "roles": "any", "contains": True, "timeout": 1.0},
            fatal=False)["ok"]), None)
    if kicked is None:
        server.screenshot("02-kick-failed")
        fail("no till says it was disconnected")
    kicked.screenshot("04-kicked")
    kicked.click("Sign out")
    kicked.click("Accept")
    # Signed out, the till starts again from the mode choice.
    reach_server_sign_in(kicked, port, "05")
    print("%s: kicked, signed out; Sign in to the root page %.2f s" % (kicked.name, sign_in(kicked, ADMIN,
                                                                                              PASSWORD)),
          flush=True)
    kicked.screenshot("06-signed-in-again")


def business_rows(path, copy):
    # Through the backup API: the running application's WAL is read as SQLite reads it.
    source = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    target = sqlite3.connect(copy)
    source.backup(target)
    source.close()
    tables = [row[0] for row in target.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
    rows = {}
    for table in tables:
        if table in LOCAL_TABLES:
            continue
        columns = [row[1] for row in target.execute("PRAGMA table_info(\"%s\")" % table)
                   if row[1] not in OWN_COLUMNS.get(table, set())]
        query = "SELECT %s FROM \"%s\"" % (", ".join('"%s"' % column for column in columns), table)
        rows[table] = sorted(map(repr, target.execute(query)))
    return target, rows


def compare(pcs, root):
    copies = {}
    for pc in pcs:
        copies[pc.name] = business_rows(pc.database(), os.path.join(root, pc.name + "-copy.db"))
    server_db, server_rows = copies[pcs[0].name]
    for pc in pcs[1:]:
        _, rows = copies[pc.name]
        differing = [table for table in server_rows if rows.get(table) != server_rows[table]]
        print("%s against the server: %s" % (pc.name, "equal" if not differing else "differ in %r" % differing))
    for row in server_db.execute("SELECT action, entity_type, user_name, created_at FROM audit_logs "
                                 "ORDER BY created_at"):
        print("server audit:", row)


def walk(executable, root):
    display = int(os.environ.get("WALK_DISPLAY", "110"))
    port = int(os.environ.get("WALK_SYNC_PORT", "8080"))
    pcs = [Pc(name, executable, root, display + index, port) for index, name in enumerate(("server", "till1",
                                                                                            "till2"))]
    try:
        server, tills = pcs[0], pcs[1:]
        print("server: Sign in to the root page %.2f s" % set_up_server(server), flush=True)
        for till in tills:
            print("%s: Sign in to the root page %.2f s" % (till.name, connect_till(till, port)), flush=True)
        kick(server, tills, port)
        server.kill()
        killed = time.monotonic()
        for till in tills:
            till.wait("No server connection", 30.0, roles="any", contains=True)
            till.screenshot("07-server-gone")
        server.start()
        server.wait("User", 60.0, roles="field")
        print("server: restarted, Sign in to the root page %.2f s" % sign_in(server, ADMIN, PASSWORD), flush=True)
        for till in tills:
            back = till.wait("Closed Shift", 120.0, contains=True)
            # Back means the connection banner has gone.
            while till.ask({"do": "wait", "name": "No server connection", "roles": "any", "contains": True,
                            "timeout": 0.5}, fatal=False)["ok"]:
                back = time.monotonic()
            print("%s: back %.2f s after the server was killed" % (till.name, back - killed), flush=True)
            till.screenshot("08-back")
        compare(pcs, root)
    finally:
        for pc in reversed(pcs):
            pc.stop()


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--agent":
        Agent().serve()
        return
    if len(sys.argv) != 3:
        fail("usage: three_pcs_walk.py <application executable> <output folder>")
    executable, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(root, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    walk(executable, root)


if __name__ == "__main__":
    main()
