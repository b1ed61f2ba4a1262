#!/usr/bin/python3
"""Window benchmark: the real window under X with a window manager, driven
as a user starts it, against a benchmark server that only writes prepared
files (bench/prepared_server.py).

Usage: bench/window/bench_window.py [path/to/corvane] [--runs N]

Pixels are watched by screen_probe (screen_probe.c beside this file, built
here with cc), which reads a few of a window's pixels in steps of well under
a millisecond and sends keys with XTest. Measures, as medians of N runs
unless said otherwise:
- a 256 MiB document opened from the window, from the start of the program
  until its viewer starts (the viewer records its own start time), against
  `corvane --fetch` of the same document (goal: ratio <= 1.5);
- the start of the program until the window shows the first lines of a
  200 000-line, a 1 000 000-line and a 1-line menu (goals: <= 500 ms for
  200 000 lines; 200 000 lines <= 5 times, 1 000 000 lines <= 2 times the
  1-line figure);
- the first paint of the 200 000-line menu with the history kept and with
  it off, in HISTORY_PAIRS alternated pairs of starts per run (goal: ratio
  <= 1.05);
- over all runs, the worst delay from a key (Page Down or Page Up) to its
  first pixels in the menu while the window receives a 1 GiB document at
  full speed, for presses sent while the server had not yet sent it all
  (goal: <= 50 ms); the median is printed too, and that of the same keys
  before the transfer;
- texts of 64 MiB and 256 MiB opened from a menu (Return): until their
  window shows the first lines, and until Ctrl+End (sent again every
  quarter second) shows the last lines; the growth of the program's peak
  resident memory over that before Return, against the text's size (goals:
  <= 0.5 s, <= 1.5 s, <= 1.3);
- an 8000x8000 PNG opened from a menu, until its window shows it
  (goal: <= 1.5 s);
- once, the window's resident memory (VmRSS) after it paged with Page Down
  from the top of the 200 000-line menu to its last page, each press seen
  on the screen before the next, against that at the menu's first paint
  (goal: ratio <= 1.1). Drawing a line must not keep anything of its own.

Uses the X display in $DISPLAY when it answers (starting openbox on it when
no window manager runs there), else starts Xvfb and openbox on a display of
its own; stops what it started. Settings live in a directory of their own:
the shipped CORVANE.INI with no home server, every external viewer and
every save to a file replaced by one that records when it started.
"""

import argparse
import ctypes
import itertools
import os
import random
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from prepared_server import PreparedServer, read_progress  # noqa: E402
from settings import set_keys, shipped_text  # noqa: E402

PROBE_SOURCE = os.path.join(HERE, "screen_probe.c")
MIB = 1024 * 1024
DOCUMENT_SIZE = 256 * MIB
KEY_DOCUMENT_SIZE = 1024 * MIB
MENU_LINES = 200_000
HUGE_MENU_LINES = 1_000_000
# Pairs of starts with history and without it, in each run.
HISTORY_PAIRS = 4
TEXT_SIZES = (64 * MIB, 256 * MIB)
IMAGE_SIDE = 8000
TIMEOUT = 120
KEY_MENU_LINES = 300
KEY_WAIT = 2.0
KEY_PRESSES = 25
KEY_TRANSFERS = 60
PAGING_TIMEOUT = 900
# A text's last lines are this many blank lines and then marks that reach
# far to the right, where no other line of it does.
TEXT_TAIL_BLANKS = 1000
TEXT_TAIL_MARKS = 5
TEXT_LINE_CHARACTERS = 30
END_KEY_REPEAT = 0.25
# How long a picture's window may show text before the picture.
MESSAGE_WAIT = 5

# Colour ranges (red, green, blue) that screen_probe counts.
NAVY = ((0, 39), (0, 39), (100, 160))  # the lines of a text item's image
DARK = ((0, 100), (0, 100), (0, 100))  # text
RED = ((180, 255), (0, 80), (0, 80))  # the test picture
IMAGE_RGB = (220, 20, 20)

GOALS = {"paint": 500, "paint ratio": 5.0, "huge paint ratio": 2.0, "viewer ratio": 1.5,
         "key": 50, "text first": 500, "text end": 1500, "text memory": 1.3, "image": 1500,
         "paging memory": 1.1}


def quiet(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)


class Display:
    """An X display with a window manager for the time of the benchmark."""

    def __init__(self):
        self.started = []
        self.env = dict(os.environ)

    def __enter__(self):
        if not (self.env.get("DISPLAY") and quiet(["xdpyinfo"], env=self.env).returncode == 0):
            read, write = os.pipe()
            self.started.append(subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL))
            os.close(write)
            with os.fdopen(read) as numbers:
                number = numbers.readline().strip()
            if not number:
                raise SystemExit("bench_window: Xvfb did not start")
            self.env["DISPLAY"] = f":{number}"
        if not self._has_window_manager():
            self.started.append(subprocess.Popen(["openbox"], env=self.env,
                                                 stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL))
            # Openbox names itself on the root window early but sets its
            # version once it manages windows.
            self._until(self._openbox_ready, "openbox")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.started):
            process.terminate()
            process.wait()

    def _root_property(self, name):
        out = subprocess.run(["xprop", "-root", name], env=self.env, capture_output=True,
                             text=True)
        return out.stdout if out.returncode == 0 else ""

    def _has_window_manager(self):
        return "window id" in self._root_property("_NET_SUPPORTING_WM_CHECK")

    def _openbox_ready(self):
        return self._has_window_manager() and '"' in self._root_property("_OB_VERSION")

    @staticmethod
    def _until(done, what):
        deadline = time.monotonic() + 10
        while not done():
            if time.monotonic() > deadline:
                raise SystemExit(f"bench_window: {what} did not start")
            time.sleep(0.05)


def clause(area, colour, least, most=-1):
    """A screen_probe clause: from `least` to `most` pixels of `colour` in
    the window's rectangle `area` (x, y, width, height)."""
    return ",".join(str(v) for v in (*area, *(b for pair in colour for b in pair), least, most))


class ScreenProbe:
    """screen_probe, built into `work` and run on `display`."""

    def __init__(self, display, work):
        binary = os.path.join(work, "screen_probe")
        built = subprocess.run(["cc", "-O2", "-o", binary, PROBE_SOURCE, "-lX11", "-lXtst"],
                               capture_output=True, text=True)
        if built.returncode != 0:
            raise SystemExit(f"bench_window: screen_probe did not build (scripts/setup installs "
                             f"libx11-dev and libxtst-dev):\n{built.stderr}")
        self.process = subprocess.Popen([binary, display], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)

    def close(self):
        self.process.stdin.close()
        self.process.wait()

    def _ask(self, *words):
        self.process.stdin.write(" ".join(str(w) for w in words) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().split()
        if not answer:
            raise SystemExit("bench_window: screen_probe ended")
        if answer[0] == "error":
            raise SystemExit(f"bench_window: screen_probe: {' '.join(answer[1:])}")
        return None if answer[0] == "timeout" else answer[1:]

    def window(self, pid, excluded=(), timeout=TIMEOUT):
        """(id, width, height, seen) of the process's next window, or None."""
        found = self._ask("window", pid, ",".join(map(str, excluded)) or "0", int(timeout * 1000))
        return None if found is None else (int(found[0]), int(found[1]), int(found[2]),
                                           float(found[3]))

    def wait(self, wid, timeout, *clauses):
        """When every clause first held, or None."""
        held = self._ask("wait", wid, int(timeout * 1000), *clauses)
        return None if held is None else float(held[0])

    def first(self, wid, timeout, *clauses):
        """(when, index) of the first clause to hold, or None."""
        held = self._ask("any", wid, int(timeout * 1000), *clauses)
        return None if held is None else (float(held[0]), int(held[1]))

    def key_change(self, wid, key, area, timeout):
        """(sent, changed): when `key` was sent and the area first changed."""
        changed = self._ask("key", wid, key, *area, int(timeout * 1000))
        return None if changed is None else (float(changed[0]), float(changed[1]))

    def keys(self, keys):
        return float(self._ask("keys", keys)[0])

    def size(self, wid):
        width, height = self._ask("size", wid)
        return int(width), int(height)


def write_settings(home, viewer, position=(40, 40, 840, 640)):
    """The shipped settings with every external viewer, and every save to a
    file, replaced by ours; no home server; the window's outer rectangle at
    `position`."""
    text = re.sub(r"^([^;\[\r\n][^=\r\n]*)=(xdg-open %f|save-to-file)", rf"\1={viewer} %f",
                  shipped_text(), flags=re.M)
    values = {("InitialConnection", "GopherServer"): ""}
    for key, value in zip(("Left", "Top", "Right", "Bottom"), position):
        values[("Position", key)] = str(value)
    with open(os.path.join(home, "CORVANE.INI"), "w", newline="") as f:
        f.write(set_keys(text, values))


def write_png(path, side, rgb):
    """A square PNG of one colour, written row by row."""
    row = b"\x00" + bytes(rgb) * side
    packer = zlib.compressobj(9)
    data = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2,
                                                                 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def write_text(path, size, rng):
    """About `size` bytes of short lines, then the blank lines and the wide
    marks of its end."""
    words = ["gopher", "menu", "item", "text", "line", "plus", "view", "a", "of"]
    lines, length, n = [], 0, 0
    while length < MIB:
        line = f"{n:09d} " + " ".join(rng.choice(words) for _ in range(rng.randint(1, 3)))
        line = line[:TEXT_LINE_CHARACTERS] + "\n"
        lines.append(line)
        length += len(line)
        n += 1
    piece = "".join(lines).encode()
    with open(path, "wb") as f:
        for _ in range(size // len(piece)):
            f.write(piece)
        f.write(b"\n" * TEXT_TAIL_BLANKS)
        f.write(b"\n".join([b"#" * 400] * TEXT_TAIL_MARKS))


def make_files(root):
    rng = random.Random(11)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        for _ in range(DOCUMENT_SIZE // MIB):
            f.write(rng.randbytes(MIB))
    block = rng.randbytes(MIB)
    with open(os.path.join(root, "huge.bin"), "wb") as f:
        for _ in range(KEY_DOCUMENT_SIZE // MIB):
            f.write(block)
    types = "0000011179ghI"
    for name, lines in (("long.menu", MENU_LINES), ("huge.menu", HUGE_MENU_LINES)):
        with open(os.path.join(root, name), "w", newline="") as f:
            for n in range(lines):
                t = types[n % len(types)]
                f.write(f"{t}Item {n} of a long menu, type {t}\t/item/{n}\t127.0.0.1\t70\r\n")
    with open(os.path.join(root, "one.menu"), "w", newline="") as f:
        f.write("0The only item\t/only\t127.0.0.1\t70\r\n")
    for size in TEXT_SIZES:
        write_text(os.path.join(root, f"text{size // MIB}.txt"), size, rng)
    write_png(os.path.join(root, "big.png"), IMAGE_SIDE, IMAGE_RGB)


def write_opening_menu(path, port, kind, name, selector):
    """A menu whose first line opens the document."""
    with open(path, "w", newline="") as f:
        f.write(f"{kind}{name}\t{selector}\t127.0.0.1\t{port}\r\n")
        f.write(f"0Another item\t/other\t127.0.0.1\t{port}\r\n")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XClient:
    """Reads a window's pixels from the X server and sends it keys (Xlib and
    XTest through ctypes). Both go through one connection, so a read that
    follows a key is answered after the server has taken the key."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        # A window that goes away between two reads is normal here.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler(lambda d, e: 0)
        self.x11.XSetErrorHandler(self._ignore)
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit(f"bench_window: cannot open display {display}")

    def image(self, window, x, y, width, height):
        """The rectangle's pixels as bytes (rows of 32-bit pixels: blue,
        green, red, pad), or None when the window cannot be read."""
        image = self.x11.XGetImage(self.display, window, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            return None
        im = image.contents
        raw = None
        if im.bits_per_pixel == 32:
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            stride, row = im.bytes_per_line, im.width * 4
            if stride != row:
                raw = b"".join(raw[n * stride: n * stride + row] for n in range(im.height))
        self.x11.XFree(im.data)
        self.x11.XFree(image)
        return raw

    def press(self, key):
        """Presses and releases a key (an X keysym name) in the focused window."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(key.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def move_pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)



def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def painted_area(width, height):
    """Where the menu's first lines appear: every menu here starts with a
    text item, whose image has navy lines; nothing else in the left of the
    window above the status strip (whose buttons have navy digits) is navy."""
    return (0, 0, min(120, width), height * 3 // 4)


def start_window(corvane, url, env, probe):
    """Starts the window on `url`: the process, its X window and size, and
    when (time.monotonic) it started and painted the menu's first lines."""
    start = time.monotonic()
    window = subprocess.Popen([corvane, url], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        found = probe.window(window.pid)
        if found is None:
            raise SystemExit(f"bench_window: {url} never showed a window")
        wid, width, height, _ = found
        painted = probe.wait(wid, TIMEOUT, clause(painted_area(width, height), NAVY, 8))
        if painted is None:
            raise SystemExit(f"bench_window: {url} never painted its lines")
        return window, wid, width, height, start, painted
    except BaseException:
        stop(window)
        raise


def first_paint(corvane, url, env, probe):
    """Seconds from the start of the window until it paints the menu."""
    window, _, _, _, start, painted = start_window(corvane, url, env, probe)
    stop(window)
    return painted - start


def until_viewer_starts(corvane, url, env, stamp, cache):
    """Seconds from the start of the window until the viewer of `url` starts."""
    if os.path.exists(stamp):
        os.remove(stamp)
    start = time.time()
    window = subprocess.Popen([corvane, url], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        while not os.path.exists(stamp):
            if time.time() - start > TIMEOUT or window.poll() is not None:
                raise SystemExit(f"bench_window: no viewer started for {url}")
            time.sleep(0.002)
        with open(stamp) as f:
            return float(f.read()) - start
    finally:
        stop(window)
        shutil.rmtree(cache, ignore_errors=True)


def write_key_menu(path, port):
    """The document first, then lines whose numbers tell the pages apart."""
    with open(path, "w", newline="") as f:
        f.write(f"9Large document of 1 GiB\t/counted\t127.0.0.1\t{port}\r\n")
        for n in range(1, KEY_MENU_LINES):
            f.write(f"0{n:04d} document line\t/doc/{n}\t127.0.0.1\t{port}\r\n")


def read_area(xclient, wid, area):
    pixels = xclient.image(wid, *area)
    if pixels is None:
        raise SystemExit("bench_window: the window went away while keys were pressed")
    return pixels


def settled(xclient, wid, area, since, what):
    """The area once it differs from `since` and two reads 20 ms apart agree."""
    deadline = time.monotonic() + KEY_WAIT
    last = since
    while True:
        time.sleep(0.02)
        now = read_area(xclient, wid, area)
        if now == last and now != since:
            return now
        if time.monotonic() > deadline:
            raise SystemExit(f"bench_window: {what} changed nothing in the window "
                             f"within {KEY_WAIT:.0f} s")
        last = now


def changed_corner(before, after, width, height):
    """Top left corner of the pixels that differ between two images of the
    whole window."""
    row = width * 4
    left, top = width, None
    for y in range(height):
        a, b = before[y * row:(y + 1) * row], after[y * row:(y + 1) * row]
        if a != b:
            top = y if top is None else top
            left = min(left, next(i for i in range(0, row, 4) if a[i:i + 4] != b[i:i + 4]) // 4)
    if top is None:
        raise SystemExit("bench_window: Page Down left the window as it was")
    return left, top



def key_delay(probe, xclient, wid, area, key, expected):
    """Seconds from just before `key` is sent until the area's pixels first
    change; the change must end in `expected`, the page the key scrolls to."""
    changed = probe.key_change(wid, key, area, KEY_WAIT)
    if changed is None:
        raise SystemExit(f"bench_window: {key} showed nothing within {KEY_WAIT:.0f} s")
    pressed, seen = changed
    while read_area(xclient, wid, area) != expected:
        if time.monotonic() - pressed > KEY_WAIT:
            raise SystemExit(f"bench_window: after {key} the menu did not show the page "
                             f"it scrolls to within {KEY_WAIT:.0f} s")
        time.sleep(0.001)
    return seen - pressed


def remove_documents(cache, size):
    """The window's copies of a document, which it keeps a minute after
    their viewer: one transfer after another would fill the disk."""
    for folder, _, names in os.walk(cache):
        for name in names:
            path = os.path.join(folder, name)
            try:
                if os.path.getsize(path) == size:
                    os.remove(path)
            except FileNotFoundError:
                pass


def activate(wid, env, probe, xclient):
    """The window active, the pointer away from it; its size once the
    window manager has done fitting it (the same in three reads 50 ms
    apart)."""
    quiet(["xdotool", "windowactivate", "--sync", str(wid)], env=env, timeout=10)
    screen = screen_size(env)
    xclient.move_pointer(screen[0] - 1, screen[1] - 1)
    sizes = [probe.size(wid)]
    deadline = time.monotonic() + 10
    while len(sizes) < 3 or len(set(sizes[-3:])) > 1:
        if time.monotonic() > deadline:
            raise SystemExit(f"bench_window: the window's size kept changing: {sizes[-3:]}")
        time.sleep(0.05)
        sizes.append(probe.size(wid))
    return sizes[-1]


def key_delays(corvane, url, env, probe, xclient, progress, stamp, cache, rng):
    """Delays in seconds from a key to its first pixels in the window: ten
    before the document is opened, and KEY_PRESSES sent while the server
    was still sending it; and how many transfers those took.

    Page Down and Page Up scroll the menu between its first two pages in
    every state of the window (Down and Up are accelerators, which a network
    wait ignores), so each press has an effect to see.

    The document comes at full speed, opened again (Return) until enough
    keys were pressed during its transfers: a slower server leaves the
    client waiting most of the time, where keys are taken at once, while the
    window is slowest to answer when data never stops coming."""
    if os.path.exists(stamp):
        os.remove(stamp)
    window, wid, _, _, start, _ = start_window(corvane, url, env, probe)

    def check(what):
        if time.monotonic() - start > TIMEOUT * 3 or window.poll() is not None:
            raise SystemExit(f"bench_window: {what}")

    try:
        width, height = activate(wid, env, probe, xclient)
        whole = (0, 0, width, height)
        # Down selects the document, the first line; the corner of what
        # Page Down changes is where the menu's lines start.
        blank = read_area(xclient, wid, whole)
        xclient.press("Down")
        selected = settled(xclient, wid, whole, blank, "Down")
        xclient.press("Next")
        scrolled = settled(xclient, wid, whole, selected, "Page Down")
        left, top = changed_corner(selected, scrolled, width, height)
        area = (left, top, min(160, width - left), min(48, height - top))
        pages = {"Next": read_area(xclient, wid, area)}
        xclient.press("Prior")
        pages["Prior"] = settled(xclient, wid, area, pages["Next"], "Page Up")

        keys = itertools.cycle(("Next", "Prior"))
        idle = [key_delay(probe, xclient, wid, area, key, pages[key])
                for key in itertools.islice(keys, 10)]

        busy = []
        key = "Prior"
        for transfers in range(1, KEY_TRANSFERS + 1):
            for path in (stamp, progress):
                if os.path.exists(path):
                    os.remove(path)
            # Page keys move the selection with the view: back on the first
            # page, the document is the line selected again.
            if busy and key == "Next":
                xclient.press("Prior")
                settled(xclient, wid, area, pages["Next"], "Page Up")
                keys = itertools.cycle(("Next", "Prior"))
            xclient.press("Return")
            asked = time.monotonic()
            while read_progress(progress) is None:
                check("the document was never asked for")
                if time.monotonic() - asked > 10:
                    raise SystemExit("bench_window: Return on the first line did not ask for "
                                     "the document within 10 s")
                time.sleep(0.001)
            while len(busy) < KEY_PRESSES and read_progress(progress) < KEY_DOCUMENT_SIZE:
                key = next(keys)
                busy.append(key_delay(probe, xclient, wid, area, key, pages[key]))
                time.sleep(rng.uniform(0.01, 0.05))
            while not os.path.exists(stamp):
                check("no viewer started for the document")
                time.sleep(0.01)
            remove_documents(cache, KEY_DOCUMENT_SIZE)
            if len(busy) == KEY_PRESSES:
                return idle, busy, transfers
        raise SystemExit(f"bench_window: only {len(busy)} keys were pressed while the document "
                         f"arrived, in {KEY_TRANSFERS} transfers")
    finally:
        stop(window)
        shutil.rmtree(cache, ignore_errors=True)


def memory_kib(pid):
    """The process's resident memory now and at its peak (VmRSS, VmHWM), KiB."""
    values = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    values[key] = int(rest.split()[0])
    except FileNotFoundError:
        pass
    if len(values) != 2:
        raise SystemExit(f"bench_window: no VmRSS and VmHWM for the window's process {pid}")
    return values["VmRSS"], values["VmHWM"]


def resident_kib(pid):
    return memory_kib(pid)[0]


def open_first_item(corvane, url, env, probe, xclient):
    """Starts the window on the menu `url` and opens its first line with
    Return: the process, the menu's window, its resident KiB before Return,
    when Return was sent, and the document's window (id, width, height)."""
    window, wid, _, _, _, _ = start_window(corvane, url, env, probe)
    try:
        width, height = activate(wid, env, probe, xclient)
        whole = (0, 0, width, height)
        blank = read_area(xclient, wid, whole)
        xclient.press("Down")
        settled(xclient, wid, whole, blank, "Down")
        before = resident_kib(window.pid)
        returned = probe.keys("Return")
        found = probe.window(window.pid, [wid])
        if found is None:
            raise SystemExit(f"bench_window: Return on the first line of {url} opened no window")
        return window, wid, before, returned, found[:3]
    except BaseException:
        stop(window)
        raise


def text_window(corvane, url, env, probe, xclient, cache):
    """Seconds from Return on the text's line until its window shows the
    first lines and until Ctrl+End shows the last; the growth of the peak
    and of the current resident memory then, in KiB."""
    window, _, before, returned, (text, width, height) = open_first_item(
        corvane, url, env, probe, xclient)
    try:
        first_lines = (0, height * 3 // 10, width * 3 // 10, height * 4 // 10)
        shown = probe.wait(text, TIMEOUT, clause(first_lines, DARK, 30))
        if shown is None:
            raise SystemExit(f"bench_window: the window of {url} showed no text")
        # Only the marks at the text's end reach this far right.
        width, height = probe.size(text)
        marks = (width * 55 // 100, height * 15 // 100, width * 30 // 100,
                 height * 85 // 100 - 30)
        ended, activated = None, False
        while ended is None:
            if time.monotonic() - returned > TIMEOUT:
                raise SystemExit(f"bench_window: Ctrl+End never showed the end of {url}")
            # Keys reach the focused window: the new one, once the window
            # manager has given it the focus.
            if not activated and time.monotonic() - shown > 2:
                quiet(["xdotool", "windowactivate", "--sync", str(text)], env=env, timeout=10)
                activated = True
            probe.keys("ctrl+End")
            ended = probe.wait(text, END_KEY_REPEAT, clause(marks, DARK, 30))
        now, peak = memory_kib(window.pid)
        return shown - returned, ended - returned, peak - before, now - before
    finally:
        stop(window)
        shutil.rmtree(cache, ignore_errors=True)


def image_window(corvane, url, env, probe, xclient, cache):
    """Seconds from Return on the image's line until its window shows the
    picture; None when the window says it cannot show it."""
    window, _, _, returned, (image, width, height) = open_first_item(
        corvane, url, env, probe, xclient)
    try:
        middle = (width // 4, height // 4, width // 2, height // 2)
        picture = clause(middle, RED, 200)
        shown = probe.first(image, TIMEOUT, picture, clause(middle, DARK, 50))
        if shown is None:
            raise SystemExit(f"bench_window: the window of {url} showed neither the picture "
                             f"nor a message")
        if shown[1] == 0:
            return shown[0] - returned
        # Text: the window says it cannot show the picture, unless the
        # text only stood there while it was read.
        later = probe.wait(image, MESSAGE_WAIT, picture)
        return None if later is None else later - returned
    finally:
        stop(window)
        shutil.rmtree(cache, ignore_errors=True)


def screen_size(env):
    out = subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True,
                         text=True).stdout.split()
    if len(out) != 2:
        raise SystemExit("bench_window: xdotool gave no size for the screen")
    return int(out[0]), int(out[1])


def menu_window(corvane, url, env, probe, xclient):
    """Starts the window on `url`; the process, its X window and size, once
    the menu's lines show and the window is active with the pointer away
    from it."""
    window, wid, _, _, _, _ = start_window(corvane, url, env, probe)
    try:
        width, height = activate(wid, env, probe, xclient)
        return window, wid, width, height
    except BaseException:
        stop(window)
        raise


def paging_area(width, height):
    """The left of the menu's lines, with the icons and the line numbers
    (the strip and the scroll bar lie below three quarters of the height)."""
    return (0, 0, min(320, width), height * 3 // 4)


def paging_memory(corvane, url, env, probe, xclient, home, viewer):
    """Resident memory of the window in KiB at the first paint of `url`,
    and after paging with Page Down to its last page; and the presses.

    The last page's pixels come first from another start of the window,
    sent End. Each press must change the lines before the next is sent,
    and the paging ends when they are that last page. The window is as tall
    as the screen, for fewer presses."""
    screen_width, screen_height = screen_size(env)
    write_settings(home, viewer, (0, 0, min(screen_width, 800), screen_height))
    window, wid, width, height = menu_window(corvane, url, env, probe, xclient)
    try:
        area = paging_area(width, height)
        top = read_area(xclient, wid, area)
        xclient.press("End")
        last = settled(xclient, wid, area, top, "End")
    finally:
        stop(window)

    write_settings(home, viewer, (0, 0, min(screen_width, 800), screen_height))
    window, wid, width, height = menu_window(corvane, url, env, probe, xclient)
    try:
        first = resident_kib(window.pid)
        if paging_area(width, height) != area:
            raise SystemExit(f"bench_window: the window came up at {width}x{height}, "
                             f"not at the size where its last page was read")
        page = read_area(xclient, wid, area)
        if page == last:
            raise SystemExit("bench_window: the menu's first page looks like its last")
        start = time.monotonic()
        presses = 0
        while page != last:
            if presses == MENU_LINES:
                raise SystemExit(f"bench_window: {MENU_LINES} presses of Page Down did not "
                                 f"reach the menu's last page")
            xclient.press("Next")
            presses += 1
            pressed = time.monotonic()
            while (now := read_area(xclient, wid, area)) == page:
                if window.poll() is not None:
                    raise SystemExit("bench_window: the window ended while paging")
                if time.monotonic() - pressed > KEY_WAIT:
                    raise SystemExit(f"bench_window: Page Down {presses} changed nothing within "
                                     f"{KEY_WAIT:.0f} s, short of the menu's last page")
                time.sleep(0.0005)
            page = now
            if time.monotonic() - start > PAGING_TIMEOUT:
                raise SystemExit(f"bench_window: {presses} presses of Page Down in "
                                 f"{PAGING_TIMEOUT} s did not reach the menu's last page")
        return first, resident_kib(window.pid), presses
    finally:
        stop(window)
        write_settings(home, viewer)


def fetch_time(corvane, url, env, output):
    start = time.time()
    subprocess.run([corvane, "--fetch", url, "--output", output], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.time() - start
    os.remove(output)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corvane", nargs="?", default=os.path.join(HERE, "..", "..", "build", "corvane"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    corvane = os.path.abspath(args.corvane)

    with tempfile.TemporaryDirectory(prefix="corvane-bench-window-") as work:
        files = os.path.join(work, "files")
        home = os.path.join(work, "home")
        cache = os.path.join(work, "cache")
        for d in (files, home):
            os.mkdir(d, 0o700)
        make_files(files)
        stamp = os.path.join(work, "viewer-started")
        viewer = os.path.join(work, "viewer")
        with open(viewer, "w") as f:
            f.write(f"#!/bin/sh\ndate +%s.%N > {stamp}.new && mv {stamp}.new {stamp}\n")
        os.chmod(viewer, 0o700)
        write_settings(home, viewer)

        progress = os.path.join(work, "progress")
        served = {"/big.bin": "big.bin", "/counted": "huge.bin", "/keys": "keys.menu",
                  "/long": "long.menu", "/huge": "huge.menu", "/one": "one.menu",
                  "/image.png": "big.png", "/open/image": "image.menu"}
        for size in TEXT_SIZES:
            served[f"/text{size // MIB}"] = f"text{size // MIB}.txt"
            served[f"/open/text{size // MIB}"] = f"text{size // MIB}.menu"
        served = {selector: os.path.join(files, name) for selector, name in served.items()}
        with Display() as display, PreparedServer(served, {"/counted": progress}) as server:
            write_key_menu(served["/keys"], server.port)
            write_opening_menu(served["/open/image"], server.port, "I",
                               f"Picture of {IMAGE_SIDE}x{IMAGE_SIDE}", "/image.png")
            for size in TEXT_SIZES:
                write_opening_menu(served[f"/open/text{size // MIB}"], server.port, "0",
                                   f"Text of {size // MIB} MiB", f"/text{size // MIB}")
            # The history goes into the work directory; a second settings
            # directory has it off, for the menu shown without recording.
            env = dict(display.env, CORVANE_HOME=home, XDG_CACHE_HOME=cache,
                       XDG_DATA_HOME=os.path.join(work, "data"), QT_QPA_PLATFORM="xcb")
            unrecorded_home = os.path.join(work, "home-without-history")
            os.makedirs(unrecorded_home, mode=0o700)
            write_settings(unrecorded_home, viewer)
            with open(os.path.join(unrecorded_home, "CORVANE.INI"), newline="") as f:
                unrecorded_text = set_keys(f.read(), {("History", "RememberHistory"): "0"})
            with open(os.path.join(unrecorded_home, "CORVANE.INI"), "w", newline="") as f:
                f.write(unrecorded_text)
            unrecorded_env = dict(env, CORVANE_HOME=unrecorded_home)
            base = f"gopher://127.0.0.1:{server.port}"
            document = f"{base}/9/big.bin"
            probe = ScreenProbe(env["DISPLAY"], work)
            xclient = XClient(env["DISPLAY"])
            viewer_runs, fetch_runs = [], []
            paints = {"long": [], "huge": [], "one": []}
            recorded_paints, unrecorded_paints = [], []
            keys_idle, keys_busy, key_transfers = [], [], 0
            texts = {size: [] for size in TEXT_SIZES}
            images = []
            rng = random.Random(7)
            try:
                # Warm-up, as in bench/transfer: caches, first-run settings.
                until_viewer_starts(corvane, document, env, stamp, cache)
                fetch_time(corvane, document, env, os.path.join(work, "out"))
                first_paint(corvane, f"{base}/1/one", env, probe)
                for n in range(args.runs):
                    # The window and --fetch take turns at going first.
                    for client in ("window", "fetch") if n % 2 == 0 else ("fetch", "window"):
                        if client == "window":
                            viewer_runs.append(until_viewer_starts(corvane, document, env, stamp,
                                                                   cache))
                        else:
                            fetch_runs.append(fetch_time(corvane, document, env,
                                                         os.path.join(work, "out")))
                    for menu, runs in paints.items():
                        runs.append(first_paint(corvane, f"{base}/1/{menu}", env, probe))
                    # With history and without it, in pairs side by side that
                    # take turns at going first: the difference sought is
                    # smaller than one start's spread.
                    for pair in range(HISTORY_PAIRS):
                        order = ((env, recorded_paints), (unrecorded_env, unrecorded_paints))
                        for pair_env, runs in order if pair % 2 == 0 else reversed(order):
                            runs.append(first_paint(corvane, f"{base}/1/long", pair_env, probe))
                    idle, busy, transfers = key_delays(corvane, f"{base}/1/keys", env, probe,
                                                       xclient, progress, stamp, cache, rng)
                    keys_idle += idle
                    keys_busy += busy
                    key_transfers += transfers
                    for size in TEXT_SIZES:
                        texts[size].append(text_window(corvane, f"{base}/1/open/text{size // MIB}",
                                                       env, probe, xclient, cache))
                    images.append(image_window(corvane, f"{base}/1/open/image", env, probe,
                                               xclient, cache))
                rss_first, rss_paged, paged = paging_memory(corvane, f"{base}/1/long", env, probe,
                                                            xclient, home, viewer)
            finally:
                probe.close()

    ms = lambda runs: statistics.median(runs) * 1000  # noqa: E731
    print(f"window document: {DOCUMENT_SIZE} bytes")
    print(f"window until viewer median: {ms(viewer_runs):.1f} ms")
    print(f"corvane --fetch median: {ms(fetch_runs):.1f} ms")
    print(f"viewer ratio: {ms(viewer_runs) / ms(fetch_runs):.2f} "
          f"(goal <= {GOALS['viewer ratio']})")
    print(f"window first paint {MENU_LINES}-line menu median: {ms(paints['long']):.1f} ms "
          f"(goal <= {GOALS['paint']})")
    print(f"window first paint {MENU_LINES}-line menu with history median: "
          f"{ms(recorded_paints):.1f} ms, without history median: {ms(unrecorded_paints):.1f} ms "
          f"({len(recorded_paints)} starts each)")
    print(f"window first paint {HUGE_MENU_LINES}-line menu median: {ms(paints['huge']):.1f} ms")
    print(f"window first paint 1-line menu median: {ms(paints['one']):.1f} ms")
    print(f"paint ratio {MENU_LINES}/1: {ms(paints['long']) / ms(paints['one']):.2f} "
          f"(goal <= {GOALS['paint ratio']})")
    print(f"paint ratio {HUGE_MENU_LINES}/1: {ms(paints['huge']) / ms(paints['one']):.2f} "
          f"(goal <= {GOALS['huge paint ratio']})")
    print(f"window key to screen before the transfer median: {ms(keys_idle):.1f} ms")
    print(f"window key to screen while receiving {KEY_DOCUMENT_SIZE} bytes: {len(keys_busy)} "
          f"presses in {key_transfers} transfers, median {ms(keys_busy):.1f} ms, "
          f"worst {max(keys_busy) * 1000:.1f} ms (goal <= {GOALS['key']})")
    for size, runs in texts.items():
        first, end, peak, now = zip(*runs)
        print(f"text window {size} bytes: first text median {ms(first):.1f} ms "
              f"(goal <= {GOALS['text first']}), last line after Ctrl+End median "
              f"{ms(end):.1f} ms (goal <= {GOALS['text end']}), peak memory growth / size "
              f"{max(peak) * 1024 / size:.2f} (goal <= {GOALS['text memory']}), "
              f"resident growth / size {max(now) * 1024 / size:.2f}")
    shown = [t for t in images if t is not None]
    if len(shown) == len(images):
        print(f"image window {IMAGE_SIDE}x{IMAGE_SIDE} PNG shown median: {ms(shown):.1f} ms "
              f"(goal <= {GOALS['image']})")
    else:
        print(f"image window {IMAGE_SIDE}x{IMAGE_SIDE} PNG shown: not shown in "
              f"{len(images) - len(shown)} of {len(images)} runs, the window said it cannot "
              f"(goal <= {GOALS['image']})")
    print(f"window RSS at first paint of the {MENU_LINES}-line menu: {rss_first} KiB, "
          f"after {paged} presses of Page Down to its last page: {rss_paged} KiB")
    print(f"window: RSS after paging through the {MENU_LINES}-line menu / RSS at first paint: "
          f"{rss_paged / rss_first:.2f} (goal <= {GOALS['paging memory']})")


if __name__ == "__main__":
    main()
