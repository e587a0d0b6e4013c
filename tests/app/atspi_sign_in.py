#!/usr/bin/env python3
"""Signs in to the application as a screen reader user would: through the accessibility bus only.

Starts a virtual X server and a session bus of its own, then the application from fresh data and settings
folders in English. Over AT-SPI it chooses the server mode, creates the first administrator and signs in,
finding every field and button by its accessible name, and checks that the password fields are announced as
such and never read back as what was typed (neither as text nor in change events), and that the root page
follows. Usage: atspi_sign_in.py <application executable>
"""

import os
import subprocess
import sys
import tempfile
import time

NAME = "Boss"
PASSWORD = "secret1"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_x_server(environment, display=None, screen="1280x900x24"):
    # Without a display number the server chooses one; either way it writes it to the pipe once it listens.
    read_end, write_end = os.pipe()
    chosen = [":" + display] if display else []
    server = subprocess.Popen(["Xvfb"] + chosen + ["-displayfd", str(write_end), "-screen", "0", screen,
                               "-nolisten", "tcp"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        fail("Xvfb did not start")
    environment["DISPLAY"] = ":" + display
    return server


def start_desktop(environment, children, display=None, screen="1280x900x24"):
    """An X server and a session bus for the application, in children; this process finds them too, as the
    accessibility bus is looked up from the moment its library loads."""
    children.append(start_x_server(environment, display, screen))
    children.append(start_session_bus(environment))
    os.environ.update({key: environment[key] for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME",
                                                          "XDG_RUNTIME_DIR")})


def start_session_bus(environment):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=environment)
    address = bus.stdout.readline().strip()
    if not address:
        fail("the session bus did not start")
    environment["DBUS_SESSION_BUS_ADDRESS"] = address
    return bus


def pump_events():
    # The bus's events reach their listeners only while the main loop's context turns.
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def settle(seconds, step=0.1):
    """Lets the application and the accessibility bus work for that long, their events delivered."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump_events()
        time.sleep(step)


def wait_for(what, find, timeout=30.0, fatal=True):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pump_events()
        found = find()
        if found is not None:
            return found
        time.sleep(0.25)
    if fatal:
        fail("not found in %.0f s: %s" % (timeout, what))
    return None


def accessible_label(pyatspi, node):
    # Qt names no password field (its name would be spoken with what it holds): its label is its description.
    return node.description if node.getRole() == pyatspi.ROLE_PASSWORD_TEXT and not node.name else node.name


def showing_nodes(pyatspi, app, roles):
    """The nodes of those roles (any role for None) that show, or none while the application is not there."""
    if app is None:
        return []
    try:
        return pyatspi.utils.findAllDescendants(
            app, lambda node: node is not None and (roles is None or node.getRole() in roles) and
            node.getState().contains(pyatspi.STATE_SHOWING))
    except Exception:
        # A node went while the tree was read: the next look sees the tree as it is now.
        return []


def stop_children(children, timeout):
    """Stops what a run started, the last started first, killing what does not end within the timeout."""
    for child in reversed(children):
        child.terminate()
        try:
            child.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            child.kill()


def find_application(desktop, app_process=None):
    """The application on the accessibility bus, None until it shows there; fails once its process has ended."""
    if app_process is not None and app_process.poll() is not None:
        fail("the application ended with %d" % app_process.returncode)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "brixo":
            return app
    return None


def application_environment(folder):
    """The application's environment: fresh folders under folder, English, accessibility on, loopback only."""
    environment = dict(os.environ)
    for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LANGUAGE"):
        environment.pop(key, None)
    environment.update({
        "XDG_DATA_HOME": os.path.join(folder, "data"),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_RUNTIME_DIR": folder,
        "HOME": folder,
        "LANG": "en_US.UTF-8",
        "LC_ALL": "en_US.UTF-8",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        # Discovery and the sync server stay on this machine.
        "BRIXO_DISCOVERY_LOOPBACK": "1",
        "BRIXO_SYNC_PORT": "0",
        # The update check asks a port of this machine where nothing listens.
        "BRIXO_UPDATE_MANIFEST_URL": "http://127.0.0.1:9/version.json",
    })
    return environment


def main():
    if len(sys.argv) != 2:
        fail("usage: atspi_sign_in.py <application executable>")
    executable = sys.argv[1]
    folders = tempfile.TemporaryDirectory()
    environment = application_environment(folders.name)
    children = []
    try:
        start_desktop(environment, children)
        import pyatspi

        app_process = subprocess.Popen([executable], env=environment)
        children.append(app_process)
        run(pyatspi, app_process)
    finally:
        stop_children(children, timeout=10)
    print("signed in through the accessibility bus")


def run(pyatspi, app_process):
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        return find_application(desktop, app_process)

    def label_of(node):
        return accessible_label(pyatspi, node)

    def named(name, roles):
        def find():
            app = application()
            if app is None:
                return None
            return pyatspi.utils.findDescendant(
                app, lambda node: node is not None and node.getRole() in roles and
                node.getState().contains(pyatspi.STATE_SHOWING) and label_of(node) == name)
        found = wait_for("%s named %r" % (" or ".join(str(r) for r in roles), name), find, fatal=False)
        if found is None:
            shown = pyatspi.utils.findAllDescendants(
                application(), lambda node: node is not None and node.getRole() in roles and
                node.getState().contains(pyatspi.STATE_SHOWING))
            fail("no %r among %r" % (name, [(label_of(node), node.getRoleName()) for node in shown]))
        return found

    buttons = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST_ITEM)
    fields = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)

    def click(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2,
                                            pyatspi.MOUSE_B1C)

    # Pressed where the accessibility bus says it is, as a pointer would.
    def press(node):
        wait_for("%r enabled" % node.name,
                 lambda: True if node.getState().contains(pyatspi.STATE_SENSITIVE) else None, 10)
        click(node)

    def type_into(node, text):
        # A click in the field gives it the keyboard; the keys then go to it as typed.
        click(node)
        wait_for("focus in %r" % node.name,
                 lambda: True if node.getState().contains(pyatspi.STATE_FOCUSED) else None, 10)
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        # A password field is only counted, never read.
        wait_for("%d characters in %r" % (len(text), label_of(node)),
                 lambda: True if node.queryText().characterCount == len(text) else None, 10)

    # Every text a text-change event of a password field carried over the bus (Qt 6.4's text inputs send none;
    # a later Qt's must not carry the password).
    changed_texts = []

    def on_text_changed(event):
        if event.source is not None and event.source.getRole() == pyatspi.ROLE_PASSWORD_TEXT:
            changed_texts.append(str(event.any_data))

    pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")

    def expect_password(node):
        if node.getRole() != pyatspi.ROLE_PASSWORD_TEXT:
            fail("%r is not a password field but %s" % (node.name, node.getRoleName()))

    # What a screen reader reads back from a filled password field: never the password itself.
    def expect_hidden(node):
        text = node.queryText().getText(0, -1)
        value = node.queryValue().currentValue if "Value" in node.get_interfaces() else None
        if PASSWORD in text or (value is not None and PASSWORD in str(value)):
            fail("the password field %r reads back its password: %r" % (label_of(node), text))
        pump_events()
        # Typed one key at a time, the events carry one character each: none may be one of the password's.
        leaked = [text for text in changed_texts if any(character in text for character in PASSWORD)]
        if leaked:
            fail("the password went over the bus in text-change events: %r" % leaked)

    press(named("Server Mode", buttons))

    username = named("Username", fields)
    password = named("Password", fields)
    confirm = named("Confirm Password", fields)
    expect_password(password)
    expect_password(confirm)
    type_into(username, NAME)
    type_into(password, PASSWORD)
    type_into(confirm, PASSWORD)
    expect_hidden(password)
    expect_hidden(confirm)
    press(named("Create Administrator", buttons))

    user = named("User", fields)
    password = named("Password", fields)
    expect_password(password)
    type_into(user, NAME)
    type_into(password, PASSWORD)
    expect_hidden(password)
    press(named("Sign in", buttons))

    # The root page: the rail's destination of the point of sale and the shift control.
    named("POS", (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM))
    named("Closed Shift", (pyatspi.ROLE_PUSH_BUTTON,))


if __name__ == "__main__":
    main()
