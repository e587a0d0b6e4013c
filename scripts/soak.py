#!/usr/bin/python3
"""Walks the back office over and over through the accessibility bus and samples the application's memory.

Starts its own virtual X server and session bus, then the application from fresh folders in English, creates the
first administrator, signs in and generates the mock data. Then, round after round until the time is up, it opens
every module of the rail and every section of each module. Every SAMPLE seconds it writes one line to the log:
seconds since start, resident memory in MB, rounds done, the machine's load.

Usage: soak.py <application executable> <minutes> <log file>
  e.g. /work/helper-tools/netns-run /usr/bin/python3 scripts/soak.py build/release/src/app/brixo 120 soak.log
  (it needs the system Python, where pyatspi lives; nothing in CI runs it)
Environment: SOAK_DISPLAY (default 60), SOAK_SAMPLE seconds (default 30), SOAK_WRAPPER (e.g. "heaptrack -o out").
"""

import os
import shlex
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
from atspi_sign_in import (  # noqa: E402
    application_environment, fail, find_application, pump_events, start_desktop, stop_children,
    wait_for)

NAME = "Boss"
PASSWORD = "secret1"
SECTION_COLUMN = 340
MODULES = ["Dashboard", "POS", "Orders", "Inventory", "Reports", "Management", "Settings"]


def application_pid(root):
    # Under a wrapper the application is a descendant of the started process.
    pending = [root]
    while pending:
        pid = pending.pop()
        try:
            with open("/proc/%d/comm" % pid) as comm:
                if comm.read().strip() == "brixo":
                    return pid
            for task in os.listdir("/proc/%d/task" % pid):
                with open("/proc/%d/task/%s/children" % (pid, task)) as children:
                    pending.extend(int(child) for child in children.read().split())
        except OSError:
            continue
    return None


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Sampler(threading.Thread):
    def __init__(self, process, log, period):
        super().__init__(daemon=True)
        self.process, self.log, self.period = process, log, period
        self.rounds = 0
        self.started = time.monotonic()
        self.stop = threading.Event()

    def run(self):
        while not self.stop.wait(self.period):
            pid = application_pid(self.process.pid)
            if pid is None:
                continue
            load = os.getloadavg()[0]
            line = "%6.0f s %7.1f MB rounds %4d load %.2f" % (time.monotonic() - self.started, resident_mb(pid),
                                                               self.rounds, load)
            print(line, flush=True)
            self.log.write(line + "\n")
            self.log.flush()


def main():
    if len(sys.argv) != 4:
        fail("usage: soak.py <application executable> <minutes> <log file>")
    executable, minutes, log_path = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    # A stopped soak still ends its X server, bus and application.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folders = tempfile.TemporaryDirectory()
    environment = application_environment(folders.name)
    environment["BRIXO_DEMO_PHOTOS"] = "0"
    children = []
    try:
        start_desktop(environment, children, os.environ.get("SOAK_DISPLAY", "60"))
        import pyatspi

        wrapper = shlex.split(os.environ.get("SOAK_WRAPPER", ""))
        app_process = subprocess.Popen(wrapper + [executable], env=environment)
        children.append(app_process)
        with open(log_path, "w") as log:
            sampler = Sampler(app_process, log, float(os.environ.get("SOAK_SAMPLE", "30")))
            sampler.start()
            Walk(pyatspi, app_process, sampler).run(minutes * 60)
            sampler.stop.set()
    finally:
        stop_children(children, timeout=60)


class Walk:
    def __init__(self, pyatspi, app_process, sampler):
        self.pyatspi, self.app_process, self.sampler = pyatspi, app_process, sampler
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.buttons = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST_ITEM)
        self.fields = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)
        self.tabs = (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM)
        self.sections = (pyatspi.ROLE_PAGE_TAB,)

    def application(self):
        return find_application(self.desktop, self.app_process)

    def label_of(self, node):
        pyatspi = self.pyatspi
        return node.description if node.getRole() == pyatspi.ROLE_PASSWORD_TEXT and not node.name else node.name

    def showing(self, roles):
        app = self.application()
        if app is None:
            return []
        try:
            return self.pyatspi.utils.findAllDescendants(
                app, lambda node: node is not None and node.getRole() in roles and
                node.getState().contains(self.pyatspi.STATE_SHOWING))
        except Exception:
            # A node went while the tree was read: the next look sees the tree as it is now.
            return []

    def named(self, name, roles, timeout=60.0):
        def find():
            return next((node for node in self.showing(roles) if self.label_of(node) == name), None)
        found = wait_for("%r" % name, find, timeout, fatal=False)
        if found is None:
            fail("no %r among %r" % (name, [self.label_of(node) for node in self.showing(roles)]))
        return found

    def click(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2,
                                                 self.pyatspi.MOUSE_B1C)

    def type_into(self, node, text):
        self.click(node)
        wait_for("focus", lambda: True if node.getState().contains(self.pyatspi.STATE_FOCUSED) else None, 10)
        self.pyatspi.Registry.generateKeyboardEvent(0, text, self.pyatspi.KEY_STRING)
        wait_for("typed", lambda: True if node.queryText().characterCount == len(text) else None, 10)

    def left_of(self, node):
        return node.queryComponent().getPosition(self.pyatspi.DESKTOP_COORDS)[0]

    def escape(self):
        # Closes whatever a click opened over the page.
        self.pyatspi.Registry.generateKeyboardEvent(9, None, self.pyatspi.KEY_PRESSRELEASE)
        self.settle(0.3)

    def settle(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pump_events()
            time.sleep(0.1)

    def sign_in(self):
        self.click(self.named("Server Mode", self.buttons))
        self.type_into(self.named("Username", self.fields), NAME)
        self.type_into(self.named("Password", self.fields), PASSWORD)
        self.type_into(self.named("Confirm Password", self.fields), PASSWORD)
        self.click(self.named("Create Administrator", self.buttons))
        self.type_into(self.named("User", self.fields), NAME)
        self.type_into(self.named("Password", self.fields), PASSWORD)
        self.click(self.named("Sign in", self.buttons))
        self.named("Dashboard", self.tabs)

    def generate_mock_data(self):
        self.click(self.named("Settings", self.tabs))
        self.settle(2)
        # The administrator tools open from the settings module by their shortcut.
        registry = self.pyatspi.Registry
        registry.generateKeyboardEvent(37, None, self.pyatspi.KEY_PRESS)  # Control_L
        registry.generateKeyboardEvent(50, None, self.pyatspi.KEY_PRESS)  # Shift_L
        registry.generateKeyboardEvent(40, None, self.pyatspi.KEY_PRESSRELEASE)  # d
        registry.generateKeyboardEvent(50, None, self.pyatspi.KEY_RELEASE)
        registry.generateKeyboardEvent(37, None, self.pyatspi.KEY_RELEASE)
        self.click(self.named("Generate Mock Data", self.buttons))
        self.settle(1)
        dialog_buttons = [node for node in self.showing(self.buttons) if node.name == "Generate Mock Data"]
        self.click(dialog_buttons[-1])
        wait_for("mock data", lambda: True if self.text_shown("Mock data generated successfully") else None, 600)
        self.leave_tools()

    def text_shown(self, text):
        app = self.application()
        return app is not None and self.pyatspi.utils.findDescendant(
            app, lambda node: node is not None and node.name == text) is not None

    def leave_tools(self):
        # The tools page's back button is the only unnamed button of its tool bar, at the top left.
        unnamed = [node for node in self.showing((self.pyatspi.ROLE_PUSH_BUTTON,)) if not node.name]
        top_left = min(unnamed, key=lambda node: sum(node.queryComponent().getPosition(
            self.pyatspi.DESKTOP_COORDS)))
        self.click(top_left)
        self.named("Dashboard", self.tabs)

    def round(self):
        for module in MODULES:
            self.click(self.named(module, self.tabs, timeout=120.0))
            self.settle(1.5)
            # A module's sections are the page tabs of its side column; further right they are its records.
            sections = [node.name for node in self.showing(self.sections)
                        if node.name not in MODULES and self.left_of(node) < SECTION_COLUMN]
            for section in sections:
                node = next((tab for tab in self.showing(self.sections) if tab.name == section), None)
                if node is not None:
                    self.click(node)
                    self.settle(1.5)
                    self.escape()

    def run(self, seconds):
        self.sign_in()
        self.generate_mock_data()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.round()
            self.sampler.rounds += 1


if __name__ == "__main__":
    main()
