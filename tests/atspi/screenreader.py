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


def walk(root):
    """Every object under root that a reader can reach."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        try:
            yield node
            if node.getRoleName() != "table":
                queue.extend(node[i] for i in range(node.childCount))
        except Exception:
            continue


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
                           ("push button", "barva dílku bílá #FFFFFF"),
                           ("push button", "barva pozadí světle modrá #CCCCFF"),
                           ("push button", "Volby soustavy souřadnic"),
                           ("menu item", "Barva pozadí…"), ("menu item", "Osy xzy"),
                           ("menu item", "Zadní roh"), ("menu item", "Popis scény"),
                           ("menu item", "Klávesy"), ("menu item", "červená")]:
            check(f"{role} '{name}'", find(app, role, name) is not None)
        shapes = find(app, "combo box", "tvar")
        check("the shape list's value", shapes.queryText().getText(0, -1) == "krychle")
        unnamed = [n.getRoleName() for n in walk(app) if not n.name and n.getRoleName() in
                   ("push button", "check box", "label", "combo box", "spin button")
                   and n.getState().contains(pyatspi.STATE_SHOWING)]
        check("no unnamed control", not unnamed, str(unnamed))

        # Each row: the keys, then what a reader meets: the object that has the focus (role and
        # the start of its name) and the start of what the status line says. The rows run one
        # after another in the same window; None checks nothing.
        rows = [
            ("Ins twice", ["Insert", "Insert"], ("table cell", "rx 1"), "Přidán Dílek 2"),
            ("Shift+Up selects both", ["shift+Up"], None, "Vybráno dílků: 2"),
            ("Alt+Up places", ["alt+Up"], None, "Dílek 2 stojí na dílku 1"),
            ("Down says the row first", ["Down"], ("table cell", "rx 1"), None),
            ("Left", ["Left"], ("table cell", "tvar krychle"), None),
            ("Right", ["Right"], ("table cell", "rx 1"), None),
            ("Ctrl+Up moves, Ctrl+Space adds", ["ctrl+Up", "ctrl+space"], None,
             "Vybráno dílků: 2"),
            ("Ctrl+Space takes out", ["ctrl+space"], None, "Vybráno dílků: 1"),
            ("Ctrl+3 red", ["ctrl+3"], None, "Dílek 2 barva červená"),
            ("a colour typed", ["Left", "Left", "F2", "=modrá", "Return"], None,
             "Dílek 2 barva modrá #0066CC"),
            ("a value refused", ["Right", "Right", "F2", "=0", "Return"], ("text", "rx"),
             "Hodnotu 0 nelze zadat: rx musí být od 0,1 do 10,0"),
            ("Esc leaves it", ["Escape"], ("table", "dílky"), None),
            ("H", ["h"], None, "Skryté dílky: 2"),
            ("Shift+H", ["shift+h"], None, "Zobrazeny všechny dílky"),
            ("axes and back", ["ctrl+shift+3", "ctrl+shift+1"], None, "Osy xyz"),
            ("corner", ["ctrl+shift+r"], None, "Umisťujete zadní roh"),
            ("F10 opens the menus", ["F10"], ("menu item", "Scéna"), None),
            ("Esc twice goes back", ["Escape", "Escape"], ("table", "dílky"), None),
            ("Alt alone too", ["alt", "Down"], ("menu item", "Nová"), None),
            ("and Esc back", ["Escape", "Escape"], ("table", "dílky"), None),
            ("the second add key", ["ctrl+shift+n"], ("table cell", "rx 1"), "Přidán Dílek 3"),
        ]
        table = find(app, "table", "dílky")
        for name, keys, focus, said in rows:
            mark = len(heard)
            for key in keys:
                if key.startswith("="):
                    subprocess.run(["xdotool", "type", "--delay", "100", key[1:]], check=True)
                    pump(0.4)
                else:
                    press(key)
            pump(0.6)
            if focus:
                role, start = focus
                focused = [n for (kind, r, n) in heard[mark:] if kind.endswith("focused")
                           and r == role]
                check(f"{name}: the focus on {role} '{start}'",
                      bool(focused) and focused[-1].startswith(start), str(heard[mark:][-6:]))
            if said:
                heard_said = said_since(mark)
                check(f"{name}: says '{said}'", any(s.startswith(said) for s in heard_said),
                      str(heard_said))

        # The rows the reader hears selected are those shown; each cell is its column and value,
        # the first cell of the row the keys are on says the row's place; no hidden column.
        cells = table.queryTable()
        check("no hidden column", cells.nColumns == 9, str(cells.nColumns))
        check("the row's place first", cells.getAccessibleAt(2, 0).name.startswith(
            "řádek 3 z 3, barva bílá #FFFFFF"), cells.getAccessibleAt(2, 0).name)
        check("another row's colour cell", cells.getAccessibleAt(1, 0).name.startswith(
            "barva modrá"), cells.getAccessibleAt(1, 0).name)

        # The colour dialogs open by their keys.
        for keys in ["ctrl+b", "ctrl+shift+b"]:
            press(keys)
            pump(1)
            dialog = find(app, "dialog")
            check(f"{keys} opens the colour dialog", dialog is not None)
            press("Escape")
            focus_editor()
    finally:
        editor.kill()
        editor.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
