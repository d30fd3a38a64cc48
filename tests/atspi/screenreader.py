#!/usr/bin/python3
"""The editor as a screen reader meets it, over AT-SPI: run under xvfb-run inside
dbus-run-session, with the program to test as the only argument. Keys go in through
xdotool; what is read comes from the accessibility bus, as Orca would read it."""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
heard = []  # (event type, role, name) in the order the bus delivered them
failures = []


def listen(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name or ""))
    except Exception:  # an object gone before it was read
        pass


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def check(what, ok, seen=""):
    print(("ok   " if ok else "FAIL ") + what + (f"  [{seen}]" if seen and not ok else ""))
    if not ok:
        failures.append(what)


def find(root, role, name=None, depth=0):
    """The first object of the role (and name) under root, breadth first."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        try:
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
            queue.extend(node[i] for i in range(node.childCount))
        except Exception:
            continue
    return None


def press(*keys):
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        pump(0.4)


def focus_editor():
    """Without a window manager nothing gives the window the keyboard but this."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Modulino$",
                    "windowfocus", "--sync"], check=False)
    pump(1)


def said_since(mark):
    return [name for (kind, role, name) in heard[mark:]
            if role == "notification" and kind.startswith("object:property-change:accessible-name")]


def main():
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    workdir = tempfile.mkdtemp()
    # Recovery copies and sockets of its own, so that no question from another run comes first.
    env["XDG_STATE_HOME"] = os.path.join(workdir, "state")
    env["XDG_RUNTIME_DIR"] = os.path.join(workdir, "runtime")
    os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
    editor = subprocess.Popen([PROGRAM], cwd=workdir, env=env)
    try:
        pyatspi.Registry.registerEventListener(
            listen, "object:property-change:accessible-name", "object:state-changed:focused",
            "object:state-changed:showing")
        app = None
        for _ in range(450):  # a loaded machine starts it slowly
            pump(0.2)
            desktop = pyatspi.Registry.getDesktop(0)
            app = next((a for a in desktop if a and a.name == "modulino"), None)
            if app and find(app, "table", "dílky"):
                break
        check("the editor is on the accessibility bus", app is not None)
        if app is None:
            return 1
        focus_editor()

        # Names and roles of the window's controls, all from the language file.
        for role, name in [("push button", "Přidat dílek modulino"), ("table", "dílky"),
                           ("combo box", "tvar"), ("spin button", "rx"),
                           ("push button", "barva dílku"), ("push button", "barva pozadí"),
                           ("menu item", "Barva pozadí…"), ("menu item", "Osy xzy"),
                           ("menu item", "Zadní roh"), ("menu item", "Popis scény")]:
            check(f"{role} '{name}'", find(app, role, name) is not None)

        # Two pieces; Shift+Up selects both, and the reader hears both rows selected.
        press("Insert", "Insert")
        table = find(app, "table", "dílky")
        focused = [name for (kind, role, name) in heard if kind.endswith("focused") and role == "table cell"]
        check("after Ins the focus is on a cell of the table", bool(focused), str(heard[-5:]))
        press("shift+Up")
        rows = table.queryTable().getSelectedRows()
        check("Shift+Up: two rows selected", sorted(rows) == [0, 1], str(rows))

        # Alt+Up puts the other piece on the current one, and says so.
        mark = len(heard)
        press("alt+Up")
        said = said_since(mark)
        check("Alt+Up is announced", any("Dílek 2 stojí na dílku 1" in s for s in said), str(said))

        # A colour cell is its column and the colour in words.
        cell = table.queryTable().getAccessibleAt(0, 0)
        check("the colour cell's name", cell.name == "barva bílá #FFFFFF", cell.name)
        check("no hidden column", table.queryTable().nColumns == 9, str(table.queryTable().nColumns))

        # The four options by keys: the colour dialogs open, the corner and axes are said.
        for keys in ["ctrl+b", "ctrl+shift+b"]:
            press(keys)
            pump(1)
            dialog = find(app, "dialog")
            check(f"{keys} opens the colour dialog", dialog is not None)
            press("Escape")
            focus_editor()
        for keys, expected in [("ctrl+shift+r", "Umisťujete zadní roh"), ("ctrl+shift+2", "Osy xzy")]:
            mark = len(heard)
            press(keys)
            said = said_since(mark)
            check(f"{keys} says '{expected}'", any(expected in s for s in said), str(said))
    finally:
        editor.kill()
        editor.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
