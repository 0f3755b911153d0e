"""What one question on the accessibility bus costs an application: asks its text (the first object
of role text in its tree) for its name many times, then for its whole text a few times, and prints
the application's CPU time per answer (all its threads, from /proc). Needs GObject introspection
(python3-gi, which Orca needs too): run it with the system's Python.
Usage: /usr/bin/python3 bus_call_cost.py <accessibility bus address> <application pid>"""
import sys

from gi.repository import Gio, GLib

address, pid = sys.argv[1], int(sys.argv[2])
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)


def call(name, path, interface, member, arguments=None):
    return bus.call_sync(name, path, interface, member, arguments, None, 0, -1, None).unpack()


def cpu_ms():
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / 100  # utime + stime, in clock ticks of 10 ms


names = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames")[0]
app = next(n for n in names if n.startswith(":") and
           call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", GLib.Variant("(s)", (n,)))[0] == pid)
ROLE_TEXT = 61
todo, text = ["/org/a11y/atspi/accessible/root"], None
while todo and not text:
    path = todo.pop(0)
    if call(app, path, "org.a11y.atspi.Accessible", "GetRole")[0] == ROLE_TEXT:
        text = path
    else:
        todo += [child[1] for child in call(app, path, "org.a11y.atspi.Accessible", "GetChildren")[0]]
if not text:
    sys.exit("no text in the application's tree")


def cost(label, times, member, interface, arguments):
    before = cpu_ms()
    for _ in range(times):
        call(app, text, interface, member, arguments)
    print("  %-34s %7.3f ms of the application's CPU each (%d asked)" % (label, (cpu_ms() - before) / times, times))


cost("the text's name", 3000, "Get", "org.freedesktop.DBus.Properties",
     GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")))
count = call(app, text, "org.freedesktop.DBus.Properties", "Get",
             GLib.Variant("(ss)", ("org.a11y.atspi.Text", "CharacterCount")))[0]
cost("the whole text (%d units)" % count, 30, "GetText", "org.a11y.atspi.Text", GLib.Variant("(ii)", (0, -1)))
