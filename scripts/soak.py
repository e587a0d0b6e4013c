#!/usr/bin/python3
"""Works the shop over and over through the accessibility bus and samples the application's memory.

Starts its own virtual X server and session bus, then the application from fresh folders in English, creates the
first administrator, signs in and generates the mock data. Then, round after round until the time is up, it sells
a product with a preparation area at the point of sale (paid with the exact amount, its ticket saved), moves every
open comanda through its statuses until it is delivered, opens every module of the rail and every section of each
module (the dashboard, every report tab, the settings) and exports the transactions report to a file under the
run's home folder. Every SAMPLE seconds it writes one line to the log: seconds since start, resident memory in MB
(and its anonymous and file-backed parts), rounds done, the machine's load.

Usage: soak.py <application executable> <minutes> <log file>
  e.g. /work/helper-tools/netns-run /usr/bin/python3 scripts/soak.py build/release/src/app/brixo 120 soak.log
  (it needs the system Python, where pyatspi lives; nothing in CI runs it)
Environment: SOAK_DISPLAY (default 60), SOAK_SAMPLE seconds (default 30), SOAK_WRAPPER (e.g. "heaptrack -o out").
The executable's file must be named brixo: the sampler finds the application by that name under a wrapper.
"""

import os
import shlex
import signal
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
from atspi_sign_in import (  # noqa: E402
    application_environment, fail, find_application, settle, start_desktop, stop_children, wait_for)

NAME = "Boss"
PASSWORD = "secret1"
# The rail is the left-most column; a module's sections are listed right of it, left of this column.
RAIL_COLUMN = 40
SECTION_COLUMN = 340
MODULES = ["Dashboard", "POS", "Orders", "Inventory", "Reports", "Management", "Settings"]
# A mock product the demo data sends to a preparation area.
SOLD_PRODUCT = "Latte"
# Each status before delivered, as the board's filter names it, and the button of its cards that moves them on.
COMANDA_STEPS = (("Pending", "Start preparation"), ("In preparation", "Mark as ready"), ("Ready", "Mark as delivered"))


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
    """Resident memory in MB: the whole, its anonymous part and its file-backed part."""
    fields = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                fields[key] = int(value.split()[0]) / 1024.0
    return fields.get("VmRSS", 0.0), fields.get("RssAnon", 0.0), fields.get("RssFile", 0.0)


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
            resident, anonymous, files = resident_mb(pid)
            line = "%6.0f s %7.1f MB (anon %6.1f file %6.1f) rounds %4d load %.2f" % (
                time.monotonic() - self.started, resident, anonymous, files, self.rounds, load)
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
            Walk(pyatspi, app_process, sampler, environment["HOME"]).run(minutes * 60)
            sampler.stop.set()
    finally:
        stop_children(children, timeout=60)


class Walk:
    def __init__(self, pyatspi, app_process, sampler, home):
        self.pyatspi, self.app_process, self.sampler = pyatspi, app_process, sampler
        self.documents = os.path.join(home, "Documents")
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.buttons = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST_ITEM)
        self.fields = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)
        self.tabs = (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM)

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

    def named(self, name, roles, timeout=180.0):
        def find():
            try:
                return next((node for node in self.showing(roles) if self.label_of(node) == name), None)
            except GLib.Error:
                # A busy application may answer a call too late: the next look asks again.
                return None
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
        settle(seconds)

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

    def open_module(self, module):
        # Report tabs share names with modules ("Orders", "Inventory"): the module is the one on the rail.
        def find():
            return next((node for node in self.showing(self.tabs)
                         if node.name == module and self.left_of(node) < RAIL_COLUMN), None)
        self.click(wait_for("module %r" % module, find, 120.0))
        self.settle(1.5)

    def section_nodes(self):
        return [node for node in self.showing(self.tabs) if RAIL_COLUMN <= self.left_of(node) < SECTION_COLUMN]

    def open_section(self, section, timeout=5.0):
        # A tab a page showed a moment ago may have gone with a page that has since changed.
        node = wait_for("section %r" % section, lambda: next(
            (node for node in self.section_nodes() if node.name == section), None), timeout, fatal=False)
        if node is not None:
            self.click(node)
            self.settle(1.5)
        return node is not None

    def sell(self):
        self.open_module("POS")
        # The catalogue's order is the mock data's: the product is looked up by its name.
        self.click(self.named("Clear search", self.buttons))
        self.type_into(self.named("Search product", self.fields), SOLD_PRODUCT)
        self.click(self.named(SOLD_PRODUCT, self.buttons))
        self.settle(1)
        self.click(self.named("Pay", self.buttons))
        # The button beside the amount field pays the exact total.
        exact = wait_for("exact amount", lambda: next(
            (node for node in self.showing((self.pyatspi.ROLE_PUSH_BUTTON,)) if node.name.startswith("US$ ")), None))
        self.click(exact)
        self.settle(0.5)
        self.click(self.named("Confirm Payment", self.buttons))
        # The ticket goes to a PDF file when no printer is set up.
        self.named("Save PDF file", (self.pyatspi.ROLE_LABEL,))
        self.save_file()

    def save_file(self):
        saved = len(os.listdir(self.documents)) if os.path.isdir(self.documents) else 0
        self.click(self.named("Save", self.buttons))
        wait_for("a file saved in %s" % self.documents, lambda: True if os.path.isdir(self.documents) and len(
            os.listdir(self.documents)) > saved else None, 60.0)

    def deliver_comandas(self):
        self.open_module("Orders")
        # Under one status every card that moves on leaves the board, so the next comes up and none waits below
        # the fold. The first round also delivers the comandas the mock data left open.
        filters = (self.pyatspi.ROLE_CHECK_BOX,)
        for status, step in COMANDA_STEPS:
            self.click(self.named(status, filters))
            self.settle(1)
            for _ in range(500):
                button = wait_for("%r" % step, lambda: next(
                    (node for node in self.showing((self.pyatspi.ROLE_PUSH_BUTTON,)) if node.name == step), None),
                    5.0, fatal=False)
                if button is None:
                    break
                self.click(button)
                self.settle(1)
            else:
                fail("comandas still %s after 500 steps" % status)
        self.click(self.named("All", filters))

    def visit_every_section(self):
        for module in MODULES:
            self.open_module(module)
            for section in [node.name for node in self.section_nodes()]:
                if self.open_section(section):
                    self.escape()

    def export_transactions(self):
        self.open_module("Reports")
        if not self.open_section("Transactions", timeout=60.0):
            fail("no Transactions tab among the reports")
        self.click(self.named("Export", (self.pyatspi.ROLE_PUSH_BUTTON,)))
        self.click(self.named("Excel (.xlsx)", (self.pyatspi.ROLE_MENU_ITEM,)))
        self.named("Save Excel file", (self.pyatspi.ROLE_LABEL,))
        self.save_file()

    def round(self):
        self.sell()
        self.deliver_comandas()
        self.visit_every_section()
        self.export_transactions()

    def run(self, seconds):
        self.sign_in()
        self.generate_mock_data()
        deadline = time.monotonic() + seconds
        failed_in_a_row = 0
        while time.monotonic() < deadline:
            try:
                self.round()
            except GLib.Error as error:
                # An accessibility call the busy application answered too late spoils that round only.
                failed_in_a_row += 1
                print("round %d interrupted: %s" % (self.sampler.rounds + 1, error), flush=True)
                if failed_in_a_row == 3:
                    fail("three rounds in a row interrupted")
                self.escape()
                self.escape()
                continue
            failed_in_a_row = 0
            self.sampler.rounds += 1


if __name__ == "__main__":
    main()
