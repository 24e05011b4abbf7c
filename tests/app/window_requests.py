"""Runs the three requests in the real window and reads the answers as shown.

Keys go to the window through the X server (xdotool), as a person types
them; the fields are read through AT-SPI, as a screen reader reads them; the
radio buttons are checked through their accessible action. The numbers are
typed and expected with the given decimal separator, the one of the locale
the program runs in. A screenshot of the whole screen is left after each
answer, for a person to look at.

    window_requests.py SEPARATOR SHOTS_PREFIX

Run it with the program already running on the same accessibility bus and X
server (window_requests_test.sh does both).
"""
import subprocess
import sys
import time

import pyatspi

SEPARATOR, SHOTS = sys.argv[1], sys.argv[2]
FIELDS = ("BHT (Erl.)", "Blocking", "Lines")


def fail(message):
    sys.exit(f"FAIL: {message}")


def local(text):
    return text.replace(".", SEPARATOR)


def find_application(name, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    fail(f"no application named {name!r} on the accessibility bus")


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


class Window:
    def __init__(self, application):
        self.fields = {}
        self.radios = {}
        for node in nodes(application):
            if node.getRole() == pyatspi.ROLE_TEXT and node.name in FIELDS:
                self.fields[node.name] = node
            elif node.getRole() == pyatspi.ROLE_RADIO_BUTTON:
                self.radios[node.description] = node
        if sorted(self.fields) != sorted(FIELDS) or sorted(self.radios) != sorted(FIELDS):
            fail(f"fields {sorted(self.fields)} and radio buttons {sorted(self.radios)}")

    def text(self, field):
        return self.fields[field].queryText().getText(0, -1)

    def texts(self):
        return [self.text(field) for field in FIELDS]

    def check(self, field):
        action = self.radios[field].queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        action.doAction(names.index("toggle"))

    def type_into(self, field, text):
        node = self.fields[field]
        node.queryComponent().grabFocus()
        deadline = time.monotonic() + 10
        while not node.getState().contains(pyatspi.STATE_FOCUSED):
            if time.monotonic() > deadline:
                fail(f"{field} did not take the focus")
            time.sleep(0.05)
        xdotool("key", "--delay", "20", "ctrl+a")
        xdotool("type", "--delay", "20", text)

    def answer(self, field, expected, shot):
        xdotool("key", "Return")
        deadline = time.monotonic() + 10
        while self.text(field) != expected and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        subprocess.run(["import", "-window", "root", f"{SHOTS}-{shot}.png"], check=True)
        shown = self.texts()
        print(f"{shot}: the fields read {shown}")
        if self.text(field) != expected:
            fail(f"{field} shows {self.text(field)!r}, expected {expected!r}; fields {shown}")


def main():
    window = Window(find_application("Trunkwise"))
    main_window = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Trunkwise by Fenmarrow$"],
        check=True, capture_output=True, text=True, timeout=20).stdout.split()[0]
    xdotool("windowfocus", "--sync", main_window)

    # At first sight Lines is the unknown and BHT has the focus.
    window.type_into("BHT (Erl.)", "9")
    window.type_into("Blocking", local("0.05"))
    window.answer("Lines", "14", "lines")

    window.check("BHT (Erl.)")
    window.answer("BHT (Erl.)", local("9.700"), "traffic")

    window.check("Blocking")
    window.type_into("BHT (Erl.)", "9")
    window.answer("Blocking", local("0.034"), "blocking")
    print("PASS: 14, then " + local("9.700") + ", then " + local("0.034") + " as shown")


main()
