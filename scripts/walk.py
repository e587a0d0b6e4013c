#!/usr/bin/python3
"""Drives the application by hand through the accessibility bus, for walks of its screens with screenshots.

Starts its own virtual X server at the given size and a session bus, then the application from fresh folders in
the given language. It then runs the Python that arrives on a named pipe, one block at a time, with helpers in
scope (click, right_click, type_text, key, names, shot, sign_in, ...), and writes what each block printed, and
any error, to the answer file, ending with a line "-- done".

Usage: walk.py <application executable> <display number> <width>x<height> <en|es> <folder>
  e.g. /work/helper-tools/netns-run /usr/bin/python3 scripts/walk.py build/release/src/app/brixo 130 900x700 es /tmp/w
  then: scripts/walk-send.sh /tmp/w 'sign_in("Boss", "secret1", first=True); shot("/tmp/w/root.png")'
(it needs the system Python, where pyatspi lives; nothing in CI runs it)
"""

import contextlib
import io
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app"))
from atspi_sign_in import (  # noqa: E402
    application_environment, fail, find_application, settle, start_desktop, stop_children, wait_for)

LOCALES = {"en": "en_US.UTF-8", "es": "es_ES.UTF-8"}
OWN_NAMES = {"en": "English", "es": "Español"}
TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "core", "l10n", "texts")


class Walk:
    def __init__(self, pyatspi, app_process, display, language):
        self.pyatspi, self.app_process, self.display = pyatspi, app_process, display
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.language = language
        self.all_texts = {}
        for code in LOCALES:
            with open(os.path.join(TEXTS, code + ".json")) as texts:
                self.all_texts[code] = json.load(texts)
        self.texts = self.all_texts[language]

    def t(self, key):
        """The application's text of that key in the walk's language."""
        return self.texts[key]

    def application(self):
        return find_application(self.desktop, self.app_process)

    def label_of(self, node):
        if node.getRole() == self.pyatspi.ROLE_PASSWORD_TEXT and not node.name:
            return node.description
        return node.name

    def showing(self):
        app = self.application()
        if app is None:
            return []
        try:
            return self.pyatspi.utils.findAllDescendants(
                app, lambda node: node is not None and node.getState().contains(self.pyatspi.STATE_SHOWING))
        except Exception:
            # A node went while the tree was read: the next look sees the tree as it is now.
            return []

    def names(self, contains=""):
        """Prints every shown node with a name: role, name, and where it is on the screen."""
        for node in self.showing():
            label = self.label_of(node)
            if label and contains.lower() in label.lower():
                extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
                print("%-14s %-50r %4d,%4d %4dx%d" % (node.getRoleName()[:14], label, extents.x, extents.y,
                                                      extents.width, extents.height))

    def find(self, name, index=0, role=None, timeout=20.0):
        """The shown node of that name (and role name, e.g. "push button"); index counts from the last if < 0."""
        def look():
            matches = [node for node in self.showing()
                       if self.label_of(node) == name and (role is None or node.getRoleName() == role)]
            return matches[index] if -len(matches) <= index < len(matches) else None
        found = wait_for(repr(name), look, timeout, fatal=False)
        if found is None:
            raise LookupError("no shown %r (#%d)" % (name, index))
        return found

    def centre(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def click_at(self, x, y, button=1):
        self.pyatspi.Registry.generateMouseEvent(x, y, "b%dc" % button)
        self.settle(0.8)

    def click(self, name, index=0, role=None, button=1):
        self.click_at(*self.centre(self.find(name, index, role)), button=button)

    def long_press(self, name, index=0, role=None, seconds=1.0):
        x, y = self.centre(self.find(name, index, role))
        self.pyatspi.Registry.generateMouseEvent(x, y, "b1p")
        self.settle(seconds)
        self.pyatspi.Registry.generateMouseEvent(x, y, "b1r")
        self.settle(0.8)

    def right_click(self, name, index=0, role=None):
        self.click(name, index, role, button=3)

    def wait_text(self, part, timeout=60.0):
        """Waits until a shown node's name holds that text."""
        wait_for(repr(part), lambda: True if any(part in (node.name or "") for node in self.showing()) else None,
                 timeout, fatal=False)

    def type_text(self, text):
        self.pyatspi.Registry.generateKeyboardEvent(0, text, self.pyatspi.KEY_STRING)
        self.settle(0.5)

    def fill(self, name, text, index=0, role=None):
        self.click(name, index, role)
        self.type_text(text)

    def key(self, keysym):
        subprocess.run(["xdotool", "key", keysym], env=dict(os.environ, DISPLAY=":" + self.display), check=True)
        self.settle(0.5)

    def settle(self, seconds=1.0):
        settle(seconds)

    def shot(self, path):
        subprocess.run(["import", "-display", ":" + self.display, "-window", "root", path], check=True)
        print(path)

    def sign_in(self, name, password, first=False):
        t = self.t
        if first:
            self.click(t("sModoServidor"))
            self.fill(t("sNombreDeUsuario"), name)
            self.fill(t("sContrasena"), password)
            self.fill(t("sConfirmarContrasena"), password)
            self.click(t("sCrearAdministrador"))
        self.fill(t("sUsuario"), name)
        self.fill(t("sContrasena"), password)
        self.click(t("sIngresar"))
        self.settle(3)

    def generate_mock_data(self):
        """From the settings module, through the administrator tools' shortcut; back on the dashboard after."""
        t = self.t
        self.click(t("sConfiguracion"), role="list item")
        self.settle(2)
        self.key("ctrl+shift+d")
        self.click(t("sGenerarMockData"), role="push button")
        self.click(t("sGenerarMockData"), index=-1, role="push button")
        # The demo data stores English, so the result may come in either language.
        done = {texts["sMockDataGeneradaExitosamente"] for texts in self.all_texts.values()}
        wait_for("mock data", lambda: True if any(node.name in done for node in self.showing()) else None, 900,
                 fatal=False)
        # The tools page's back arrow, at the top left.
        self.click_at(24, 18)
        self.settle(2)
        self.use_language()
        self.click(t("sPanel"), role="list item")

    def use_language(self):
        """Chooses the walk's language on the general settings, shown in whichever language they are in: the
        demo data stores English."""
        names = {texts["settingsLanguage"] for texts in self.all_texts.values()}
        combo = next(node for node in self.showing()
                     if node.getRoleName() == "combo box" and node.name in names)
        self.click_at(*self.centre(combo))
        self.click(OWN_NAMES[self.language], role="menu item")
        self.settle(2)

    def first_row(self):
        """The centre of the first shown row's first cell, below the header."""
        cells = [node for node in self.showing() if node.getRoleName() == "table cell"]
        if not cells:
            raise LookupError("no table rows shown")
        first = min(cells, key=lambda node: self.centre(node)[::-1])
        return self.centre(first)

    def press_row(self, how):
        x, y = self.first_row()
        registry = self.pyatspi.Registry
        if how == "long":
            registry.generateMouseEvent(x, y, "b1p")
            self.settle(1.0)
            registry.generateMouseEvent(x, y, "b1r")
            self.settle(0.8)
        else:
            self.click_at(x, y, 3 if how == "secondary" else 1)

    def open_filters(self):
        closed = [node for node in self.showing() if node.name == "Mostrar filtros"]
        if closed:
            self.click_at(*self.centre(closed[0]))

    def tour(self, folder):
        """Screenshots of the list screens: filters open, a row's detail, sheet and menu, the new-record form,
        then the transactions, the server status and the data screens."""
        t = self.t
        os.makedirs(folder, exist_ok=True)

        def shot(name):
            self.shot(os.path.join(folder, name + ".png"))

        def section(module, name):
            self.click(t(module), role="list item")
            self.settle(2)
            self.click(t(name), role="list item")
            self.settle(2.5)

        for module, name, create in (("sInventario", "sMermas", "sNuevaMerma"),
                                     ("sInventario", "sCompras", "sNuevaCompra"),
                                     ("sGestion", "sGastos", "sNuevoGasto"),
                                     ("sGestion", "sGastosFijos", "sNuevoGastoFijo")):
            section(module, name)
            self.open_filters()
            self.settle(1)
            shot(name + "-list")
            for how in ("tap", "long", "secondary"):
                self.press_row(how)
                self.settle(1)
                shot("%s-%s" % (name, how))
                self.key("Escape")
            self.click(t(create), role="push button")
            self.settle(1.5)
            shot(name + "-form")
            if name == "sMermas":
                # The item picker: the form's only push button whose name ends with the mark of a required field.
                picker = [node for node in self.showing()
                          if node.getRoleName() == "push button" and (node.name or "").endswith("*")]
                if picker:
                    self.click_at(*self.centre(picker[0]))
                    self.settle(1.5)
                    shot(name + "-picker")
                    self.key("Escape")
            if name == "sGastosFijos":
                # The exchange button beside the empty amount opens nothing.
                exchange = [node for node in self.showing() if node.name == t("sVerEquivalenciasEnOtrasMonedas")]
                if exchange:
                    self.click_at(*self.centre(exchange[0]))
                    self.settle(1)
                    shot(name + "-exchange-at-0")
            self.key("Escape")
            self.settle(1)
        section("sReportes", "sTransacciones")
        self.open_filters()
        self.settle(1)
        shot("sTransacciones-list")
        self.click(t("sTodosLosMetodos"))
        self.settle(1)
        shot("sTransacciones-methods")
        self.key("Escape")
        self.press_row("tap")
        self.settle(1.5)
        shot("sTransacciones-detail")
        self.key("Escape")
        section("sConfiguracion", "sServidor")
        shot("sServidor")
        self.click(t("sDatos"), role="list item")
        self.settle(2)
        shot("sDatos")


def serve(walk, folder):
    requests, answers = os.path.join(folder, "in"), os.path.join(folder, "out")
    os.mkfifo(requests)
    scope = {name: getattr(walk, name) for name in dir(walk) if not name.startswith("_")}
    scope["walk"] = walk
    while True:
        with open(requests) as pipe:
            block = pipe.read()
        if block.strip() == "quit":
            with open(answers, "w") as answer:
                answer.write("-- done\n")
            return
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            try:
                exec(block, scope)
            except SystemExit:
                raise
            except BaseException:
                traceback.print_exc(file=printed)
        with open(answers + ".part", "w") as answer:
            answer.write(printed.getvalue() + "-- done\n")
        os.replace(answers + ".part", answers)


def main():
    if len(sys.argv) != 6:
        fail("usage: walk.py <application executable> <display number> <width>x<height> <en|es> <folder>")
    executable, display, size, language, folder = sys.argv[1:]
    # A stopped walk still ends its X server, bus and application.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    os.makedirs(folder, exist_ok=True)
    data = tempfile.TemporaryDirectory()
    environment = application_environment(data.name)
    environment.update({"LANG": LOCALES[language], "LC_ALL": LOCALES[language], "BRIXO_DEMO_PHOTOS": "0"})
    children = []
    try:
        start_desktop(environment, children, display, size + "x24")
        import pyatspi

        app_process = subprocess.Popen([executable], env=environment,
                                       stdout=open(os.path.join(folder, "app.log"), "w"), stderr=subprocess.STDOUT)
        children.append(app_process)
        walk = Walk(pyatspi, app_process, display, language)
        wait_for("the application", walk.application, 60)
        serve(walk, folder)
    finally:
        stop_children(children, timeout=30)


if __name__ == "__main__":
    main()
