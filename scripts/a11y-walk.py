#!/usr/bin/python3
"""Walks the accessibility tree of a running tavol through AT-SPI and lists every control a
person can reach whose name a screen reader could not speak.

    scripts/a11y-walk.py [--all] [KEY | walk]...

Run inside the session of the program (see scripts/a11y-check). Exit code 1 when a control
without a name was found. --all prints the whole tree. Further arguments are keys pressed in
the program (Return, Escape, Insert, Tab, ctrl+f, ...) and "walk" for another walk, so a tour
can log in and open the windows it checks: Return walk ctrl+f walk Insert walk. A step
"click:NAME" presses the button of that name, "type:NAME=TEXT" fills the edit of that name.
"""
import re
import subprocess
import sys
import time

import pyatspi

REACHABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LINK,
}


def walk(node, depth, show_all, problems):
    try:
        role = node.getRole()
        name = node.name or ""
        states = node.getState()
    except Exception:  # the program changed under us
        return
    # A hidden control counts too when the window can show it (the toolbar's overflow button).
    showing = states.contains(pyatspi.STATE_SHOWING) or role == pyatspi.ROLE_PUSH_BUTTON
    if show_all:
        print("  " * depth + f"{node.getRoleName()}: {name!r}")
    if role in REACHABLE and showing and not name.strip():
        path = []
        parent = node.parent
        while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
            if parent.name:
                path.append(parent.name)
            parent = parent.parent
        problems.append(f"{node.getRoleName()} without a name (in {' / '.join(reversed(path))})")
    if role == pyatspi.ROLE_TABLE:
        children = range(min(node.childCount, 60))  # a grid's first rows are enough
    else:
        children = range(node.childCount)
    for i in children:
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, depth + 1, show_all, problems)


def program_apps():
    desktop = pyatspi.Registry.getDesktop(0)
    return [a for a in desktop if a is not None and a.name in ("tavol", "Tavo L")]


def focus_top_window():
    """Without a window manager nothing gives the keyboard to the program's newest window."""
    for app in program_apps():
        windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
        if windows and windows[-1].name:
            # X gives the keyboard to the window named so (xdotool), as a window manager would.
            subprocess.run(["xdotool", "search", "--name", "^" + re.escape(windows[-1].name) + "$",
                            "windowfocus"], stderr=subprocess.DEVNULL, check=False)
            time.sleep(0.5)


def press(key):
    # XTest through xdotool: the keys reach the window that has the focus, as typed keys do.
    subprocess.run(["xdotool", "key", key], check=True)
    time.sleep(1.5)


def find(node, role, name):
    try:
        if node.getRole() == role and node.name == name:
            return node
        for i in range(node.childCount if node.getRole() != pyatspi.ROLE_TABLE else 0):
            found = find(node.getChildAtIndex(i), role, name)
            if found is not None:
                return found
    except Exception:
        pass
    return None


def act(step):
    kind, _, rest = step.partition(":")
    for app in program_apps():
        if kind == "click":
            button = find(app, pyatspi.ROLE_PUSH_BUTTON, rest)
            if button is not None:
                button.queryAction().doAction(0)
                time.sleep(1.5)
                return
        else:
            name, _, text = rest.partition("=")
            for role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                edit = find(app, role, name)
                if edit is not None:
                    edit.queryEditableText().setTextContents(text)
                    time.sleep(0.3)
                    return
    raise SystemExit(f"nothing to {step}")


def walk_program(show_all):
    apps = program_apps()
    if not apps:
        print("tavol is not on the accessibility bus", file=sys.stderr)
        return None
    problems = []
    for app in apps:
        walk(app, 0, show_all, problems)
    return problems


def main():
    show_all = "--all" in sys.argv
    steps = ["walk"] + [a for a in sys.argv[1:] if a != "--all"]
    found = []
    for step in steps:
        if step.startswith(("click:", "type:")):
            act(step)
            continue
        if step != "walk":
            focus_top_window()
            press(step)
            continue
        print(f"== walk")
        problems = walk_program(show_all)
        if problems is None:
            return 2
        for problem in problems:
            print(problem)
        found += problems
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
