#!/usr/bin/env python3
"""End-to-end journeys: the real program under Wine on an X display, driven
only from outside (xdotool, a helper exe) and checked from outside (saved
files, the clipboard, screenshots).

Needs DISPLAY and GW_WINEPREFIX (tests/e2e/run.sh provides both). GW_BUILD_DIR
names the build whose program and helper run (default build/win64), GW_WINE the
Wine loader that runs them (default the 64-bit one). The helper has the
program's own bitness: it reads the clipboard, which Wine hands to a reader of
the other bitness as an empty bitmap.
Prints one line per journey and finally "N passed, M failed"."""

import calendar
import glob
import hashlib
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.abspath(os.environ.get("GW_BUILD_DIR") or os.path.join(ROOT, "build", "win64"))
EXE = os.path.join(BUILD, "GlimwickV3.exe")
TOOL = os.path.join(BUILD, "tests", "gw_e2e_tool.exe")
WINE = os.environ["GW_WINE"]  # the loader for this build, from scripts/wine-env.sh
PREFIX = os.environ["GW_WINEPREFIX"]
TITLE = "Glimwick Tarnvale"

# Screen position of the main window's client area and of the close box in the
# frame Wine draws; read from the running window by the helper (App.__init__).
CLIENT_X, CLIENT_Y = 55, 74
CLOSE_BUTTON = (679, 61)

# Client coordinates of controls (ui/layout.cpp).
AREA = (5, 16, 379, 384)
CAPTION = (32, 216, 192, 40)  # after start-up the size sliders make it 192 x 40
LIST_FIRST_ITEM = (454, 152)
CAPTION_EDIT = (491, 54)
HEIGHT_EDIT = (473, 378)
ENLARGE = (185, 428)
SHRINK = (319, 428)
SAVE = (568, 417)
COPY = (457, 417)
FONT_BUTTON = (439, 106)
BOLD_BOX = (536, 108)        # inside its frame at (394,3): box at (528,96)
SIZE_SLIDER_UPPER = (615, 36)  # the vertical slider's channel above its thumb
INVITATION = (334, 376)      # the invitation button's centre: area (5,16) + (285,340) + (44,20)

ENV = dict(os.environ, WINEPREFIX=PREFIX, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
TMP = tempfile.mkdtemp(prefix="gw-e2e-")


def desktop_dir():
    for d in sorted(glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "Desktop"))):
        if "/Public/" not in d and os.path.isdir(d):
            return d
    raise RuntimeError("no Desktop folder in the prefix")


def invitation_address():
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("GW_INVITATION_ADDRESS:"):
                return line.split("=", 1)[1].strip()
    raise RuntimeError("GW_INVITATION_ADDRESS not in the build's cache")


# ---------------------------------------------------------------- pictures

class Image:
    def __init__(self, width, height, rgb):
        self.w, self.h, self.rgb = width, height, rgb

    def px(self, x, y):
        i = (y * self.w + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, x, y, w, h):
        rows = [self.rgb[((y + r) * self.w + x) * 3:((y + r) * self.w + x + w) * 3] for r in range(h)]
        return Image(w, h, b"".join(rows))


def parse_ppm(data):
    # P6 header: magic, width, height, maxval, each separated by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("unexpected picture format")
    w, h = int(fields[1]), int(fields[2])
    return Image(w, h, data[pos + 1:pos + 1 + w * h * 3])


def load(path):
    out = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"], capture_output=True, check=True)
    return parse_ppm(out.stdout)


def grab_screen(x, y, w, h):
    out = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True)
    return parse_ppm(out.stdout)


def grab_client(rect):
    x, y, w, h = rect
    return grab_screen(CLIENT_X + x, CLIENT_Y + y, w, h)


def inside(x, y, rect):
    return rect is not None and rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def rmse(a, b, exclude=None):
    """Root mean square difference per channel (0..255), optionally skipping a rectangle."""
    assert (a.w, a.h) == (b.w, b.h)
    total, n = 0, 0
    for y in range(a.h):
        for x in range(a.w):
            if inside(x, y, exclude):
                continue
            i = (y * a.w + x) * 3
            for c in range(3):
                d = a.rgb[i + c] - b.rgb[i + c]
                total += d * d
            n += 3
    return math.sqrt(total / n) if n else 0.0


def off_fraction(a, b, threshold=64, exclude=None):
    """Share of pixels whose largest channel difference exceeds threshold: lossy
    compression stays far below it, a misplaced or missing part does not."""
    assert (a.w, a.h) == (b.w, b.h)
    off = n = 0
    for y in range(a.h):
        for x in range(a.w):
            if inside(x, y, exclude):
                continue
            i = (y * a.w + x) * 3
            n += 1
            if max(abs(a.rgb[i + c] - b.rgb[i + c]) for c in range(3)) > threshold:
                off += 1
    return off / n if n else 0.0


def same_picture(j, a, b, what, exclude=None):
    """Lossy JPEG (Wine's encoder writes about quality 76, 4:2:0) against pixels
    taken from the screen: close on average and almost nowhere far off."""
    d, far = rmse(a, b, exclude), off_fraction(a, b, exclude=exclude)
    ok = j.check(d < 10 and far < 0.015, f"{what} (rmse {d:.2f}, {far:.2%} of pixels far off)")
    if not ok:
        keep = os.path.join(ROOT, "build", "e2e-failures")
        os.makedirs(keep, exist_ok=True)
        for name, img in (("a", a), ("b", b)):
            with open(os.path.join(keep, f"{re.sub(r'[^a-z]+', '-', what)[:40]}-{name}.ppm"), "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (img.w, img.h) + img.rgb)
    return d, far


def changed_pixels(a, b, threshold):
    """(x, y) of pixels whose largest channel difference exceeds threshold."""
    assert (a.w, a.h) == (b.w, b.h)
    out = []
    for y in range(a.h):
        for x in range(a.w):
            i = (y * a.w + x) * 3
            if max(abs(a.rgb[i + c] - b.rgb[i + c]) for c in range(3)) > threshold:
                out.append((x, y))
    return out


def ink(img, threshold=80):
    """Dark pixels (the caption is black text) and the rows they occupy."""
    count, rows = 0, set()
    for y in range(img.h):
        for x in range(img.w):
            if max(img.px(x, y)) < threshold:
                count += 1
                rows.add(y)
    return count, rows


def row_bands(rows):
    """Runs of consecutive row numbers: text lines separated by blank rows."""
    bands, last = [], None
    for r in sorted(set(rows)):
        if last is None or r != last + 1:
            bands.append([r, r])
        else:
            bands[-1][1] = r
        last = r
    return bands


def wait_stable(rect, timeout=5.0):
    """The client rectangle once two grabs in a row agree (the program has repainted)."""
    end = time.time() + timeout
    last = grab_client(rect)
    while time.time() < end:
        time.sleep(0.15)
        now = grab_client(rect)
        if now.rgb == last.rgb:
            return now
        last = now
    return last


# ---------------------------------------------------------------- input

def xdo(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, env=ENV)


def click(point, settle=0.35):
    xdo("mousemove", CLIENT_X + point[0], CLIENT_Y + point[1])
    time.sleep(0.05)
    xdo("click", 1)
    time.sleep(settle)


def key(*names):
    for n in names:
        xdo("key", n)
        time.sleep(0.1)


# Chinese characters are dropped when typed fast: xdotool maps a spare key for each,
# and a program under qemu emulation (32-bit on a 64-bit-only kernel) reads the key
# too late for 150 ms.
TYPE_DELAY_MS = 300 if os.environ.get("GW_WINE32_MODE") == "qemu" else 150


def type_text(text):
    xdo("type", "--delay", TYPE_DELAY_MS, text)
    time.sleep(0.2)


def drag(start, delta, steps=12):
    x0, y0 = CLIENT_X + start[0], CLIENT_Y + start[1]
    xdo("mousemove", x0, y0)
    time.sleep(0.1)
    xdo("mousedown", 1)
    time.sleep(0.1)
    for s in range(1, steps + 1):
        xdo("mousemove", x0 + delta[0] * s // steps, y0 + delta[1] * s // steps)
        time.sleep(0.05)
    time.sleep(0.1)
    xdo("mouseup", 1)
    time.sleep(0.3)


def windows_named(pattern):
    r = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True, text=True, env=ENV)
    return r.stdout.split()


def wait_for(predicate, timeout, step=0.1):
    end = time.time() + timeout
    while True:
        value = predicate()
        if value or time.time() >= end:
            return value
        time.sleep(step)


def run_wine(args):
    """Runs a Windows program to its end. Output goes through files: Wine's helper
    processes, started by the first program of a prefix, outlive it and would hold
    pipes open."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        rc = subprocess.run([WINE, *args], stdout=out, stderr=err, env=ENV, stdin=subprocess.DEVNULL).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, rc, out.read().decode("utf-8", "replace"),
                                           err.read().decode("utf-8", "replace"))


def tool(*args):
    return run_wine([TOOL, *args])


# ---------------------------------------------------------------- the program

class App:
    """One fresh run of the program; close() ends it the way a user does."""

    def __init__(self):
        if windows_named(f"^{TITLE}$"):
            raise RuntimeError("a window of an earlier run is still open")
        self.log = open(os.path.join(TMP, "program.log"), "ab")
        self.proc = subprocess.Popen([WINE, EXE], env=ENV, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=self.log)
        if not wait_for(lambda: windows_named(f"^{TITLE}$"), 30):
            self.proc.kill()
            raise RuntimeError("the main window did not appear")
        self.locate()
        wait_stable((0, 0, 636, 452))
        time.sleep(0.3)

    def locate(self):
        global CLIENT_X, CLIENT_Y, CLOSE_BUTTON
        r = tool("geometry")
        if r.returncode != 0:
            raise RuntimeError("the helper cannot find the main window")
        left, top, right, bottom, cx, cy = (int(v) for v in r.stdout.split())
        CLIENT_X, CLIENT_Y = cx, cy
        # The close box sits 13 pixels in from the frame's right edge, 11 below its top.
        CLOSE_BUTTON = (right - 13, top + 11)

    def close(self):
        """Clicks the close box; returns the exit code (None if it did not end)."""
        xdo("mousemove", *CLOSE_BUTTON)
        time.sleep(0.05)
        xdo("click", 1)
        try:
            rc = self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            rc = None
        self.log.close()
        wait_for(lambda: not windows_named(f"^{TITLE}$"), 5)
        return rc

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Journey:
    def __init__(self, name):
        self.name, self.failures, self.notes = name, [], []

    def note(self, text):
        self.notes.append(text)

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok


# ---------------------------------------------------------------- saved files

SAVE_NAME = re.compile(r"^(\d{4})年(\d{2})月(\d{2})日(\d{2})时(\d{2})分(\d{2})秒( \(\d+\))?\.jpg$")


def desktop_files():
    d = desktop_dir()
    return {f: os.path.join(d, f) for f in os.listdir(d)}


def wait_new_file(before, timeout=10):
    """The one file that appeared on the desktop since `before`, once its size stops changing."""
    if not wait_for(lambda: set(desktop_files()) - set(before), timeout):
        return None, []
    time.sleep(0.3)
    names = sorted(set(desktop_files()) - set(before))
    path = desktop_files()[names[0]]
    size = -1
    while os.path.getsize(path) != size:
        size = os.path.getsize(path)
        time.sleep(0.2)
    return path, names


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def stamp_seconds(name):
    m = SAVE_NAME.match(name)
    return calendar.timegm(tuple(int(g) for g in m.groups()[:6]) + (0, 0, 0)) if m else None


# ---------------------------------------------------------------- journeys

def journey_template_caption_drag_zoom_save(j):
    app = App()
    try:
        before_run = desktop_files()
        # Template 9 (264 x 237), chosen with the keyboard as a user scrolling the list would.
        click(LIST_FIRST_ITEM)
        key(*["Down"] * 9)
        layout_caption = grab_client(CAPTION)
        click(CAPTION_EDIT)
        key("ctrl+a")
        type_text("你好世界")
        key("Return")
        type_text("Glimwick")
        typed_caption = wait_stable(CAPTION)
        j.check(typed_caption.rgb != layout_caption.rgb and ink(typed_caption)[0] > 100,
                "the typed caption replaces the layout's caption in the caption box")

        # Grab it 20, 10 inside and drop it 40 right and 150 up.
        drag((CAPTION[0] + 20, CAPTION[1] + 10), (40, -150))
        dropped = (CAPTION[0] + 40 - AREA[0], CAPTION[1] - 150 - AREA[1])  # in picture-area pixels
        click(ENLARGE)
        click(ENLARGE)
        w, h = 264, 237
        for _ in range(2):
            w, h = w * 11 // 10, h * 11 // 10
        on_screen = wait_stable((AREA[0], AREA[1], w, h))

        t0 = time.time()
        click(SAVE)
        first, names = wait_new_file(before_run)
        t1 = time.time()
        if not j.check(first is not None, "save writes a file on the desktop"):
            return app
        j.check(len(names) == 1, f"one save writes one file, got {names}")
        name = os.path.basename(first)
        j.check(SAVE_NAME.match(name) is not None, f"the file is named by date and time: {name}")
        stamp = stamp_seconds(name)
        local = lambda t: calendar.timegm(time.localtime(t))
        j.check(stamp is not None and local(t0) - 2 <= stamp <= local(t1) + 2, f"the name holds the time of the save: {name}")
        saved = load(first)
        j.check((saved.w, saved.h) == (w, h), f"the saved picture is the area's {w} x {h}, got {saved.w} x {saved.h}")
        if (saved.w, saved.h) == (w, h):
            d, far = same_picture(j, saved, on_screen, "the saved picture shows what the screen shows")
            j.note(f"saved {name}, {saved.w} x {saved.h}; against the screen rmse {d:.2f}, {far:.2%} far off")
        first_hash = sha256(first)

        # The same picture without the caption: the difference is the caption, where it was dropped.
        click(CAPTION_EDIT)
        key("ctrl+a", "Delete")
        time.sleep(0.3)
        before_second = desktop_files()
        click(SAVE)
        second, _ = wait_new_file(before_second)
        if not j.check(second is not None, "a second save writes another file"):
            return app
        j.check(sha256(first) == first_hash, "a later save leaves the earlier file as it was")
        plain = load(second)
        if (plain.w, plain.h) == (saved.w, saved.h):
            caption_pixels = changed_pixels(saved, plain, 60)
            if j.check(len(caption_pixels) > 150, f"the caption is in the saved picture ({len(caption_pixels)} pixels)"):
                xs = [p[0] for p in caption_pixels]
                ys = [p[1] for p in caption_pixels]
                box = (dropped[0], dropped[1], CAPTION[2], CAPTION[3])
                j.check(all(inside(x, y, box) for x, y in caption_pixels),
                        f"all caption pixels lie in the dropped box {box}: x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
                j.check(min(xs) - dropped[0] < 12 and min(ys) - dropped[1] < 10,
                        f"the caption starts at the box's top-left corner: {min(xs)}, {min(ys)} vs {dropped}")
                bands = [b for b in row_bands(ys) if b[1] - b[0] >= 5]
                j.note(f"caption pixels x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}, lines {bands}, dropped at {dropped}")
                j.check(len(bands) == 2, f"the caption shows two lines, got row bands {bands}")
        else:
            j.check(False, "the second save has the same size")
        return app
    except Exception:
        app.kill()
        raise


def make_photo(path, width, height):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["convert", "-size", f"{width}x{height}", "gradient:#2060c0-#e0a020", "-fill", "#c02020",
                    "-draw", f"circle {width // 2},{height // 2} {width // 2},{height // 6}", "-quality", "92", path],
                   check=True)


def journey_drop_photo_and_copy(j):
    photo_path = os.path.join(TMP, "照片 目录", "我的 照片.jpg")
    make_photo(photo_path, 320, 240)
    photo = load(photo_path)
    app = App()
    try:
        j.check(tool("clear-clip").returncode == 0, "the clipboard can be emptied")
        j.check(tool("clip", os.path.join(TMP, "none.bmp")).returncode != 0, "the clipboard starts without a bitmap")
        # Dropped as a file manager drops it (X drag and drop), onto the area's upper left.
        at = (CLIENT_X + AREA[0] + 40, CLIENT_Y + AREA[1] + 40)
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tests", "e2e", "xdnd_drop.py"), *map(str, at), photo_path],
                           capture_output=True, text=True, env=ENV, stdin=subprocess.DEVNULL)
        j.check(r.returncode == 0, f"the file is dropped on the picture area {r.stderr.strip()[-300:]}")
        time.sleep(0.5)
        shown = wait_stable((AREA[0], AREA[1], 320, 240))
        # The caption box lies over the area's lower left; compare around it.
        caption_in_area = (CAPTION[0] - AREA[0], CAPTION[1] - AREA[1], CAPTION[2], CAPTION[3])
        d, _ = same_picture(j, shown, photo, "the dropped photo shows at its own size", exclude=caption_in_area)

        click(COPY, settle=0.8)
        out = os.path.join(TMP, "clip.bmp")
        r = tool("clip", out)
        if not j.check(r.returncode == 0, f"the copy puts a bitmap on the clipboard ({r.stderr.strip()})"):
            return app
        clip = load(out)
        j.note(f"photo on screen rmse {d:.2f}; clipboard {r.stdout.strip()}")
        j.check((clip.w, clip.h) == (320, 240), f"the bitmap is the area's 320 x 240, got {clip.w} x {clip.h}")
        if (clip.w, clip.h) == (320, 240):
            d1, _ = same_picture(j, clip, shown, "the bitmap shows what the screen shows, caption included")
            d2, _ = same_picture(j, clip, photo, "the bitmap holds the photo around the caption", exclude=caption_in_area)
            j.note(f"clipboard against the screen rmse {d1:.2f}, against the photo {d2:.2f}")
            caption_ink = ink(clip.crop(*caption_in_area[:2], caption_in_area[2], caption_in_area[3]))[0]
            j.check(caption_ink > 100, f"the bitmap holds the caption ({caption_ink} dark pixels)")
        return app
    except Exception:
        app.kill()
        raise


# Real small pictures whose headers are rewritten to declare 65000 x 65000 pixels;
# the picture data after the header stays as the encoder wrote it.
BOMB_SIDE = 65000


def bomb_jpeg(d):
    i = 2
    while i + 9 < len(d):
        if d[i + 1] in (0xC0, 0xC1, 0xC2):
            d[i + 5:i + 9] = struct.pack(">HH", BOMB_SIDE, BOMB_SIDE)
            return
        i += 2 + struct.unpack(">H", d[i + 2:i + 4])[0]
    raise ValueError("no frame header in the JPEG")


def bomb_png(d):
    if d[12:16] != b"IHDR":
        raise ValueError("IHDR is not the first chunk")
    d[16:24] = struct.pack(">II", BOMB_SIDE, BOMB_SIDE)
    d[29:33] = struct.pack(">I", zlib.crc32(bytes(d[12:29])))


def bomb_gif(d):
    d[6:10] = struct.pack("<HH", BOMB_SIDE, BOMB_SIDE)  # logical screen
    i = 13 + ((3 << ((d[10] & 7) + 1)) if d[10] & 0x80 else 0)
    while d[i] == 0x21:  # extensions: label, then sub-blocks
        i += 2
        while d[i]:
            i += d[i] + 1
        i += 1
    if d[i] != 0x2C:
        raise ValueError("no image descriptor in the GIF")
    d[i + 5:i + 9] = struct.pack("<HH", BOMB_SIDE, BOMB_SIDE)


def bomb_bmp(d):
    header = struct.unpack("<I", d[14:18])[0]
    d[18:22 if header == 12 else 26] = struct.pack("<HH" if header == 12 else "<ii", BOMB_SIDE, BOMB_SIDE)


def bomb_tiff(d):
    order = "<" if d[:2] == b"II" else ">"
    ifd = struct.unpack(order + "I", d[4:8])[0]
    patched = 0
    for k in range(struct.unpack(order + "H", d[ifd:ifd + 2])[0]):
        at = ifd + 2 + 12 * k
        tag, kind = struct.unpack(order + "HH", d[at:at + 4])
        if tag in (256, 257):
            d[at + 8:at + 10 if kind == 3 else at + 12] = struct.pack(order + ("H" if kind == 3 else "I"), BOMB_SIDE)
            patched += 1
    if patched != 2:
        raise ValueError("no ImageWidth and ImageLength in the TIFF")


def make_bombs():
    """One file per accepted format: {name: path}."""
    out = {}
    for ext, patch in (("jpg", bomb_jpeg), ("png", bomb_png), ("gif", bomb_gif), ("bmp", bomb_bmp),
                       ("tif", bomb_tiff)):
        path = os.path.join(TMP, "炸弹", f"bomb.{ext}")
        make_photo(path, 96, 64)
        with open(path, "rb") as f:
            data = bytearray(f.read())
        patch(data)
        with open(path, "wb") as f:
            f.write(data)
        out[ext] = path
    return out


def journey_drop_bombs(j):
    bombs = make_bombs()
    photo_path = os.path.join(TMP, "照片 目录", "before bombs.jpg")
    make_photo(photo_path, 320, 240)
    app = App()
    try:
        def drop(path):
            # As a file manager drops it (X drag and drop), onto the area's upper left.
            at = (CLIENT_X + AREA[0] + 40, CLIENT_Y + AREA[1] + 40)
            r = subprocess.run([sys.executable, os.path.join(ROOT, "tests", "e2e", "xdnd_drop.py"), *map(str, at), path],
                               capture_output=True, text=True, env=ENV, stdin=subprocess.DEVNULL)
            return r.returncode == 0

        j.check(drop(photo_path), "the photo is dropped on the picture area")
        time.sleep(0.5)
        # The picture area, its surroundings and the two size labels below it.
        watched = (0, 0, 390, 452)
        before = wait_stable(watched)
        for ext, path in bombs.items():
            if not j.check(drop(path), f"the {ext} bomb is dropped"):
                continue
            time.sleep(1.5)
            if not j.check(app.proc.poll() is None, f"the program survives the {ext} bomb (exit {app.proc.poll()})"):
                return app
            if not j.check(tool("answers").returncode == 0, f"the program answers after the {ext} bomb"):
                return app
            after = wait_stable(watched)
            changed = changed_pixels(before, after, 0)
            j.check(not changed, f"the {ext} bomb leaves the picture and its size labels as they were "
                                 f"({len(changed)} pixels differ)")
        # Still answering: a template choice from the list takes effect.
        click(LIST_FIRST_ITEM)
        chosen = wait_stable(watched)
        j.check(len(changed_pixels(before, chosen, 40)) > 1000, "a template chosen afterwards replaces the photo")
        return app
    except Exception:
        app.kill()
        raise


def journey_bold_and_font_size(j):
    app = App()
    try:
        bold = grab_client(CAPTION)
        bold_ink, bold_rows = ink(bold)
        j.check(bold_ink > 100, "the caption shows at start")
        notes = [f"bold {bold_ink}/{len(bold_rows)}"]
        click(BOLD_BOX)
        plain = wait_stable(CAPTION)
        plain_ink, plain_rows = ink(plain)
        notes.append(f"plain {plain_ink}/{len(plain_rows)}")
        j.check(plain.rgb != bold.rgb, "clearing the bold box changes the caption on screen")
        j.check(plain_ink < bold_ink * 0.9, f"the plain caption has thinner strokes ({plain_ink} vs {bold_ink} dark pixels)")

        click(SIZE_SLIDER_UPPER)
        larger = wait_stable(CAPTION)
        larger_ink, larger_rows = ink(larger)
        notes.append(f"larger {larger_ink}/{len(larger_rows)}")
        j.check(larger_ink > plain_ink * 1.3, f"moving the size slider up enlarges the text ({larger_ink} vs {plain_ink})")
        j.check(len(larger_rows) > len(plain_rows) + 4,
                f"the text grows taller ({len(larger_rows)} vs {len(plain_rows)} rows)")

        click(BOLD_BOX)
        larger_bold = wait_stable(CAPTION)
        larger_bold_ink, larger_bold_rows = ink(larger_bold)
        notes.append(f"larger bold {larger_bold_ink}/{len(larger_bold_rows)}")
        j.note("dark pixels/rows: " + ", ".join(notes))
        j.check(larger_bold_ink > larger_ink * 1.1, f"ticking bold again thickens the larger text ({larger_bold_ink} vs {larger_ink})")
        j.check(abs(len(larger_bold_rows) - len(larger_rows)) <= 3, "bold keeps the size the slider set")
        return app
    except Exception:
        app.kill()
        raise


def journey_font_dialog_cancel(j):
    app = App()
    try:
        area = AREA
        before = wait_stable(area)

        def dialog_round(keyname):
            click(FONT_BUTTON, settle=0.1)
            opened = wait_for(lambda: windows_named("^(Font|字体)$"), 15)
            if not j.check(bool(opened), f"the font dialog opens (for {keyname})"):
                return False
            time.sleep(0.5)
            key(keyname)
            closed = wait_for(lambda: not windows_named("^(Font|字体)$"), 10)
            j.check(closed, f"the font dialog closes on {keyname}")
            time.sleep(0.4)
            return True

        if dialog_round("Escape"):
            after = wait_stable(area)
            changed = changed_pixels(before, after, 0)
            j.check(not changed, f"cancelling the font dialog changes nothing ({len(changed)} pixels differ)")
        # Confirming it does change the caption, so the comparison above can see a change.
        if dialog_round("Return"):
            confirmed = wait_stable(area)
            n = len(changed_pixels(before, confirmed, 40))
            j.note(f"pixels changed by confirming the dialog: {n}")
            j.check(n > 50, "confirming the font dialog restyles the caption")
        return app
    except Exception:
        app.kill()
        raise


def journey_invitation(j, record):
    open(record, "w").close()
    address = invitation_address()
    app = App()
    try:
        def lines():
            with open(record, encoding="utf-8") as f:
                return [line.rstrip("\n") for line in f if line.strip()]

        click(INVITATION)
        got = wait_for(lambda: len(lines()) >= 1, 15)
        j.check(got and lines()[0] == address, f"the browser is asked for {address}, got {lines()}")
        click(INVITATION)
        wait_for(lambda: len(lines()) >= 2, 15)
        j.check(lines() == [address, address], f"a second click opens the page again, got {lines()}")
        # Two shrink steps (306 x 310) clip the button away: its old place opens nothing.
        click(SHRINK)
        click(SHRINK)
        click(INVITATION)
        time.sleep(2.5)
        j.check(len(lines()) == 2, f"a hidden button cannot be clicked, got {lines()}")
        return app
    except Exception:
        app.kill()
        raise


def control_texts():
    r = tool("texts")
    return r.stdout.splitlines() if r.returncode == 0 else []


def wait_text(choices, timeout):
    """The first of `choices` that one of the controls shows, once one does."""
    return wait_for(lambda: next((t for t in control_texts() if t in choices), None), timeout, step=0.5)


def journey_large_photo_enlarged_save_copy(j):
    # Near the size limit and enlarged three times: 10648 x 7986 pixels to draw,
    # save and copy, which a 32-bit process may not find the memory for. Each
    # either works or says it failed, and the program goes on.
    # Grainy as a camera's photo is, so the files are as large as a camera's too.
    photo_path = os.path.join(TMP, "large", "8000x6000.jpg")
    os.makedirs(os.path.dirname(photo_path), exist_ok=True)
    subprocess.run(["convert", "-size", "8000x6000", "gradient:#2060c0-#e0a020", "-attenuate", "0.6", "+noise",
                    "Gaussian", "-quality", "92", photo_path], check=True)
    app = App()
    try:
        at = (CLIENT_X + AREA[0] + 40, CLIENT_Y + AREA[1] + 40)
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tests", "e2e", "xdnd_drop.py"), *map(str, at), photo_path],
                           capture_output=True, text=True, env=ENV, stdin=subprocess.DEVNULL)
        j.check(r.returncode == 0, f"the photo is dropped on the picture area {r.stderr.strip()[-300:]}")
        if not j.check(wait_text({"图片宽度：8000"}, 180), "the 8000 x 6000 photo is shown at its own size"):
            return app
        w, h = 8000, 6000
        for _ in range(3):
            click(ENLARGE, settle=0.1)
            w, h = w * 11 // 10, h * 11 // 10
            j.check(wait_text({f"图片宽度：{w}"}, 180), f"enlarged to {w} x {h}")
        before = desktop_files()
        click(SAVE, settle=0.1)
        saved = wait_text({"保存成功!!", "保存失败!!"}, 600)
        j.check(saved is not None, "the save reports how it went")
        new = sorted(set(desktop_files()) - set(before))
        j.check(len(new) == (1 if saved == "保存成功!!" else 0), f"{saved}: files written {new}")
        if saved == "保存成功!!" and new:
            out = subprocess.run(["identify", "-format", "%w %h", desktop_files()[new[0]]], capture_output=True, text=True)
            j.check(out.stdout.strip() == f"{w} {h}", f"the saved picture is {w} x {h}, got {out.stdout.strip()}")
        j.check(tool("clear-clip").returncode == 0, "the clipboard can be emptied")
        click(COPY, settle=0.1)
        copied = wait_text({"复制成功!!", "复制失败!!"}, 600)
        j.check(copied is not None, "the copy reports how it went")
        clip = tool("clip", "NUL")
        if copied == "复制成功!!":
            j.check(clip.returncode == 0 and clip.stdout.split()[:2] == [str(w), str(h)],
                    f"the clipboard holds a {w} x {h} bitmap, got {clip.stdout.strip()} {clip.stderr.strip()}")
        else:
            j.check(clip.returncode != 0, "a failed copy puts no bitmap on the clipboard")
        j.note(f"save: {saved}, copy: {copied}")
        j.check(app.proc.poll() is None and tool("answers").returncode == 0, "the program answers afterwards")
        return app
    except Exception:
        app.kill()
        raise


def set_screen_dpi(dpi):
    """As Windows presents a screen of `dpi` to a program that declares no dpi
    awareness; the wineserver is restarted so new processes read it."""
    r = run_wine(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"])
    if r.returncode != 0:
        raise RuntimeError("cannot set the screen's dpi: " + r.stderr)
    server = os.environ["GW_WINESERVER"]
    subprocess.run([server, "-k"], env=ENV)
    subprocess.run([server, "-w"], env=ENV)
    subprocess.run([server, "-p", "60"], env=ENV)


def dpi_round(j, dpi):
    """A template, a two-line caption and a font chosen in the dialog (12 points:
    16 pixels, so both lines fit the 40-pixel box), on a screen of `dpi`:
    (the program, the client area as shown, the saved file's bytes)."""
    set_screen_dpi(dpi)
    app = App()
    try:
        tool("select", "9")
        click(CAPTION_EDIT)
        key("ctrl+a")
        type_text("你好")
        key("Return")
        type_text("Glimwick")
        click(FONT_BUTTON, settle=0.1)
        if not j.check(bool(wait_for(lambda: windows_named("^(Font|字体)$"), 15)), f"the font dialog opens at {dpi} dpi"):
            return app, None, None
        time.sleep(0.5)
        key("alt+f")
        type_text("WenQuanYi Micro Hei")
        key("alt+s")
        key("ctrl+a")
        type_text("12")
        key("Return")
        j.check(wait_for(lambda: not windows_named("^(Font|字体)$"), 10), f"the font dialog closes at {dpi} dpi")
        time.sleep(0.5)
        shown = wait_stable((0, 0, 636, 452))
        before = desktop_files()
        click(SAVE)
        path, _ = wait_new_file(before)
        data = None
        if j.check(path is not None, f"the save at {dpi} dpi writes a file"):
            with open(path, "rb") as f:
                data = f.read()
        return app, shown, data
    except Exception:
        app.kill()
        raise


def journey_screen_dpi(j):
    # The layout is in pixels and the program declares no dpi awareness: text
    # keeps its pixel size on a 120-dpi screen (Windows 7 at 125 %).
    app, at96, saved96 = dpi_round(j, 96)
    j.check(app.close() == 0, "the program ends at 96 dpi")
    try:
        app, at120, saved120 = dpi_round(j, 120)
        rc = app.close()
    finally:
        set_screen_dpi(96)
    j.check(rc == 0, f"the program ends at 120 dpi with exit code 0, got {rc}")
    keep = os.path.join(ROOT, "build", "e2e-failures")
    os.makedirs(keep, exist_ok=True)
    for name, img in (("96", at96), ("120", at120)):
        if img:
            with open(os.path.join(keep, f"dpi-{name}.ppm"), "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (img.w, img.h) + img.rgb)
    if at96 and at120:
        # Scroll bars, slider thumbs and the check box's box are system metrics that
        # may follow the dpi (the box pushes its label along); text may not.
        metrics = [
            (404 + 220 - 26, 144, 26, 168),  # the list's scroll bar
            (406 + 170 - 26, 21, 26, 67),    # the caption text box's scroll bar
            (603, 11, 24, 115),              # the font-size slider, inside its frame at (394, 3)
            (482, 328, 143, 24),             # the width slider
            (482, 362, 143, 24),             # the height slider
            (528, 96, 48, 24),               # the bold box
        ]
        differ = changed_pixels(at96, at120, 0)
        outside = [p for p in differ if not any(inside(*p, r) for r in metrics)]
        j.note(f"{len(differ)} pixels differ between 96 and 120 dpi, {len(outside)} outside scroll bars, sliders "
               f"and the check box")
        j.check(not outside, f"every text keeps its pixel size at 120 dpi: {len(outside)} pixels differ, "
                             f"first at {outside[:5]}")
    if saved96 and saved120:
        j.check(saved96 == saved120, "the picture saved at 120 dpi is the one saved at 96 dpi, byte for byte")
    return InProcess(0)


class InProcess:
    """Stands in for App where the program runs inside a driver exe that has already ended."""

    def __init__(self, rc):
        self.rc = rc

    def close(self):
        return self.rc


SOAK_OPERATIONS = int(os.environ.get("GW_SOAK_OPERATIONS") or 5000)


def journey_soak(j):
    # Seeded operations through the controls' own messages, on this build; see soak.sh and soak/soak.cpp.
    env = dict(os.environ, GW_BUILD_DIR=BUILD, GW_WINE=WINE, GW_SOAK_OPERATIONS=str(SOAK_OPERATIONS))
    with tempfile.TemporaryFile() as out:
        rc = subprocess.run([os.path.join(ROOT, "tests", "e2e", "soak.sh")],
                            stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env).returncode
        out.seek(0)
        r = subprocess.CompletedProcess([], rc, out.read().decode("utf-8", "replace"), "")
    lines = r.stdout.splitlines()
    for line in lines:
        if line.startswith(("levels:", "FAIL", "ImageMagick read")) or " operations in " in line:
            j.note(line.strip())
    j.check(any(line.startswith("SOAK PASS") for line in lines), "the soak ends with every check met")
    if r.returncode != 0:
        j.note("soak output tail: " + " | ".join(lines[-8:]))
    return InProcess(r.returncode)


def install_browser_recorder():
    record = os.path.join(TMP, "browser-urls.txt")
    script = os.path.join(TMP, "record-browser.sh")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{record}"\n')
    os.chmod(script, 0o755)
    r = run_wine(["reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/t", "REG_SZ", "/d", script, "/f"])
    if r.returncode != 0:
        raise RuntimeError("cannot point Wine's browser at the recorder: " + r.stderr)
    return record


def main():
    for exe in (EXE, TOOL):
        if not os.path.exists(exe):
            print(f"missing {exe}: build {os.path.basename(BUILD)} first")
            return 2
    print(f"program: {EXE} under {WINE}")
    record = install_browser_recorder()
    journeys = [
        ("template, two-line caption, drag, enlarge twice, save", journey_template_caption_drag_zoom_save),
        ("dropped photo copied to the clipboard", journey_drop_photo_and_copy),
        ("huge declared frames dropped in every format change nothing", journey_drop_bombs),
        ("bold box and font-size slider restyle the caption", journey_bold_and_font_size),
        ("font dialog: cancel changes nothing", journey_font_dialog_cancel),
        ("invitation button opens the address in the browser", lambda j: journey_invitation(j, record)),
        ("on a 120-dpi screen every text keeps its pixel size", journey_screen_dpi),
        ("an 8000 x 6000 photo enlarged three times saves and copies or says it failed",
         journey_large_photo_enlarged_save_copy),
        (f"soak: {SOAK_OPERATIONS:,} random operations, fixed seed", journey_soak),
    ]
    only = sys.argv[1:]
    passed = failed = 0
    for name, run in journeys:
        if only and not any(o in name for o in only):
            continue
        j = Journey(name)
        started = time.time()
        try:
            app = run(j)
            rc = app.close()
            j.check(rc == 0, f"closing the window ends the program with exit code 0, got {rc}")
        except Exception:
            j.failures.append("error: " + traceback.format_exc().strip().splitlines()[-1])
            traceback.print_exc()
        status = "ok  " if not j.failures else "FAIL"
        print(f"{status} {name} ({time.time() - started:.1f} s)")
        for n in j.notes:
            print(f"       {n}")
        for f in j.failures:
            print(f"       - {f}")
        sys.stdout.flush()
        if j.failures:
            failed += 1
        else:
            passed += 1
    shutil.rmtree(TMP, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
