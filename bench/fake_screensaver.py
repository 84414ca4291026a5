#!/usr/bin/python3
"""A stand-in screen saver for the benches: owns org.freedesktop.ScreenSaver on the session bus,
says it is active, and stays until killed (the program then sees the name go and unlocks).
Tessaly only believes a saver's ActiveChanged from the owner of the saver's name."""
import sys

from gi.repository import Gio, GLib

NAME = PATH_IFACE = "org.freedesktop.ScreenSaver"
PATH = "/org/freedesktop/ScreenSaver"


def acquired(connection, _name):
    connection.emit_signal(None, PATH, PATH_IFACE, "ActiveChanged", GLib.Variant("(b)", (True,)))
    connection.flush_sync(None)
    print("screen saver active", flush=True)


def lost(_connection, _name):
    sys.exit("fake_screensaver: could not own " + NAME)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, None, acquired, lost)
GLib.MainLoop().run()
