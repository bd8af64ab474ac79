#!/usr/bin/python3
"""A screen reader's view of the accessibility bus, for the tests: pyatspi
(libatspi, as Orca uses it), on the bus named by AT_SPI_BUS_ADDRESS.

  atspi_client.py peers              the pid behind each connection on the bus
  atspi_client.py apps               the names of the desktop's applications
  atspi_client.py tree APP           APP's objects: depth, role, name, states, actions
  atspi_client.py click APP NAME     the first action of the object called NAME
  atspi_client.py listen APP SECONDS APP's name changes, printed as they come

Every line of interest starts with a word in capitals; the exit status is 0
only when the command did what it says."""
import os
import sys

from gi.repository import Gio, GLib


def peers():
    bus = Gio.DBusConnection.new_for_address_sync(
        os.environ["AT_SPI_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    own = bus.get_unique_name()
    names = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                          None, None, Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    for name in names:
        if not name.startswith(":") or name == own:
            continue
        pid = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), None,
                            Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
        print("PID %d" % pid)
    return 0


def find_app(pyatspi, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def walk(acc, depth=0):
    yield depth, acc
    for child in acc:
        yield from walk(child, depth + 1)


# The roles the game uses, by their AT-SPI numbers, which every release keeps;
# libatspi's own names for them change (2.56 calls a push button "button").
ROLE_NAMES = {2: "alert", 23: "frame", 29: "label", 43: "push button", 75: "application"}


def role_name(acc):
    number = int(acc.getRole())
    return ROLE_NAMES.get(number, "role %d" % number)


def describe(pyatspi, acc):
    states = ",".join(sorted(pyatspi.stateToString(s) for s in acc.getState().getStates()))
    actions = []
    if "Action" in pyatspi.listInterfaces(acc):
        action = acc.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    return "%s|%s|%s|%s" % (role_name(acc), acc.name, states, ",".join(actions))


def main():
    command = sys.argv[1]
    if command == "peers":
        return peers()
    import pyatspi
    if command == "apps":
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None:
                print("APP %s" % app.name)
        return 0
    app = find_app(pyatspi, sys.argv[2])
    if app is None:
        print("MISSING %s" % sys.argv[2])
        return 1
    if command == "tree":
        print("TOOLKIT %s" % app.get_toolkit_name())
        for depth, acc in walk(app):
            print("NODE %d|%s" % (depth, describe(pyatspi, acc)))
        return 0
    if command == "click":
        for _, acc in walk(app):
            if acc.name == sys.argv[3] and "Action" in pyatspi.listInterfaces(acc):
                print("CLICKED %s" % acc.queryAction().doAction(0))
                return 0
        print("NOBUTTON %s" % sys.argv[3])
        return 1
    if command == "listen":
        def heard(event):
            if event.host_application is not None and event.host_application.name == sys.argv[2]:
                print("NAME %s|%s" % (role_name(event.source), event.any_data), flush=True)
        pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
        GLib.timeout_add(int(float(sys.argv[3]) * 1000), pyatspi.Registry.stop)
        GLib.idle_add(lambda: print("READY", flush=True) and False)
        pyatspi.Registry.start()
        return 0
    print("UNKNOWN %s" % command)
    return 2


sys.exit(main())
