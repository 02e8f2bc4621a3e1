"""Drops files onto a point of the screen the way a file manager does: an X
drag and drop (XDND) offering text/uri-list. Wine's X11 driver turns it into
the program's own WM_DROPFILES, built inside the program's process, so it needs
nothing from Wine's cross-process memory calls (which qemu user emulation
breaks: the wineserver writes at the guest's address into the host process).

    python3 xdnd_drop.py X Y PATH...   (exit 0 once the target says it finished)
"""

import ctypes
import ctypes.util
import os
import sys
import time
import urllib.parse

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")

Window = Atom = Time = ctypes.c_ulong


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", Window), ("requestor", Window),
                ("selection", Atom), ("target", Atom), ("property", Atom), ("time", Time)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", Window), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", Time)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("request", SelectionRequest),
                ("notify", SelectionNotify), ("pad", ctypes.c_long * 24)]


SELECTION_REQUEST, SELECTION_NOTIFY, CLIENT_MESSAGE = 30, 31, 33
PROP_MODE_REPLACE, NO_EVENT_MASK, CURRENT_TIME = 0, 0, 0

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XCreateSimpleWindow.restype = Window
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, Time]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int,
                                ctypes.c_char_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XQueryPointer.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                              ctypes.POINTER(ctypes.c_uint)]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                   Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]


def uri_list(paths):
    return "".join("file://" + urllib.parse.quote(p, safe="/") + "\r\n" for p in paths).encode("utf-8")


class Dropper:
    def __init__(self):
        self.d = x11.XOpenDisplay(None)
        if not self.d:
            raise RuntimeError("cannot open the X display")
        self.root = x11.XDefaultRootWindow(self.d)
        self.atom = lambda name: x11.XInternAtom(self.d, name.encode(), 0)
        self.source = x11.XCreateSimpleWindow(self.d, self.root, 0, 0, 1, 1, 0, 0, 0)

    def has_property(self, window, name):
        actual, fmt = Atom(), ctypes.c_int()
        n, rest, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x11.XGetWindowProperty(self.d, window, self.atom(name), 0, 1, 0, 0, ctypes.byref(actual), ctypes.byref(fmt),
                               ctypes.byref(n), ctypes.byref(rest), ctypes.byref(data))
        if data.value:
            x11.XFree(data)
        return actual.value != 0

    def target_at(self, x, y):
        """The top-level window under (x, y) that takes drops (has XdndAware)."""
        window, child = self.root, Window()
        tx, ty = ctypes.c_int(), ctypes.c_int()
        while True:
            x11.XTranslateCoordinates(self.d, self.root, window, x, y, ctypes.byref(tx), ctypes.byref(ty),
                                      ctypes.byref(child))
            if window != self.root and self.has_property(window, "XdndAware"):
                return window
            if not child.value:
                return None
            window = child.value

    def send(self, target, name, *values):
        e = Event()
        e.client.type = CLIENT_MESSAGE
        e.client.window = target
        e.client.message_type = self.atom(name)
        e.client.format = 32
        for i, v in enumerate(values):
            e.client.l[i] = v
        x11.XSendEvent(self.d, target, 0, NO_EVENT_MASK, ctypes.byref(e))
        x11.XFlush(self.d)

    def serve(self, data, until, timeout):
        """Answers requests for the dragged data until a client message named `until` arrives."""
        end = time.time() + timeout
        e = Event()
        while time.time() < end:
            if not x11.XPending(self.d):
                time.sleep(0.01)
                continue
            x11.XNextEvent(self.d, ctypes.byref(e))
            if e.type == SELECTION_REQUEST:
                r = e.request
                reply = Event()
                reply.notify.type = SELECTION_NOTIFY
                reply.notify.requestor = r.requestor
                reply.notify.selection = r.selection
                reply.notify.target = r.target
                reply.notify.time = r.time
                if r.target == self.atom("text/uri-list"):
                    x11.XChangeProperty(self.d, r.requestor, r.property, r.target, 8, PROP_MODE_REPLACE, data,
                                        len(data))
                    reply.notify.property = r.property
                x11.XSendEvent(self.d, r.requestor, 0, NO_EVENT_MASK, ctypes.byref(reply))
                x11.XFlush(self.d)
            elif e.type == CLIENT_MESSAGE and e.client.message_type == self.atom(until):
                return [e.client.l[i] for i in range(5)]
        return None

    def drop(self, x, y, paths, timeout=20):
        target = self.target_at(x, y)
        if not target:
            raise RuntimeError(f"no window that takes drops at {x}, {y}")
        data = uri_list(paths)
        x11.XSetSelectionOwner(self.d, self.atom("XdndSelection"), self.source, CURRENT_TIME)
        self.send(target, "XdndEnter", self.source, 5 << 24, self.atom("text/uri-list"), 0, 0)
        self.send(target, "XdndPosition", self.source, 0, (x << 16) | y, CURRENT_TIME, self.atom("XdndActionCopy"))
        status = self.serve(data, "XdndStatus", timeout)
        if not status or not status[1] & 1:
            self.send(target, "XdndLeave", self.source, 0, 0, 0, 0)
            raise RuntimeError(f"the window does not accept the drop (status {status})")
        # The moment the drop is made, for a benchmark timing what follows it.
        stamp = os.environ.get("GW_DROP_STAMP")
        if stamp:
            with open(stamp, "w") as f:
                f.write(f"{time.monotonic() * 1000:.3f}\n")
        self.send(target, "XdndDrop", self.source, 0, CURRENT_TIME, 0, 0)
        if self.serve(data, "XdndFinished", timeout) is None:
            raise RuntimeError("the drop did not finish")


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    Dropper().drop(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
