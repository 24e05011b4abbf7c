"""Reads the main window through AT-SPI, as a screen reader does.

Checks that the three "Unknown" buttons are heard as radio buttons, that only
the Lines one is checked at first, and that checking another through its
accessible action announces both changes of the checked state.
Run it with the program already running on the same accessibility bus
(atspi_test.sh does both).
"""
import sys
import time

import pyatspi
from gi.repository import GLib


def find_application(name, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    sys.exit(f"FAIL: no application named {name!r} on the accessibility bus")


def radio_buttons(node, found):
    if node.getRole() in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX):
        found.append(node)
    for child in node:
        if child is not None:
            radio_buttons(child, found)
    return found


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def main():
    application = find_application("Trunkwise")
    buttons = radio_buttons(application, [])
    described = [(b.name, b.getRoleName(), b.description, checked(b)) for b in buttons]
    print("AT-SPI reads:", described)
    if len(buttons) != 3 or any(b.getRole() != pyatspi.ROLE_RADIO_BUTTON for b in buttons):
        sys.exit(f"FAIL: expected three radio buttons, got {described}")
    by_group = {b.description: b for b in buttons}
    if sorted(by_group) != ["BHT (Erl.)", "Blocking", "Lines"]:
        sys.exit(f"FAIL: the buttons do not name their groups: {described}")
    if [g for g, b in by_group.items() if checked(b)] != ["Lines"]:
        sys.exit(f"FAIL: Lines should be the one checked button: {described}")

    events = []

    def heard(event):
        events.append((event.source.description, event.detail1))

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:checked")
    action = by_group["BHT (Erl.)"].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Toggle" not in names and "toggle" not in names:
        sys.exit(f"FAIL: the radio button offers no toggle action: {names}")
    action.doAction(names.index("Toggle") if "Toggle" in names else names.index("toggle"))

    loop = GLib.MainLoop()
    GLib.timeout_add(1500, loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:checked")
    print("AT-SPI heard:", events)
    if events != [("Lines", 0), ("BHT (Erl.)", 1)]:
        sys.exit(f"FAIL: expected Lines unchecked, then BHT (Erl.) checked; heard {events}")
    if not checked(by_group["BHT (Erl.)"]) or checked(by_group["Lines"]):
        sys.exit("FAIL: the checked states did not follow the action")
    print("PASS: three radio buttons, heard checking through AT-SPI")


main()
