#!/usr/bin/python3
"""Window benchmark: the real window under X with a window manager, driven
as a user starts it, against a benchmark server that only writes prepared
files (bench/prepared_server.py).

Usage: bench/window/bench_window.py [path/to/corvane] [--runs N]

Measures, as medians of N runs unless said otherwise:
- a 256 MiB document opened from the window, from the start of the program
  until its viewer starts (the viewer records its own start time), against
  `corvane --fetch` of the same document (goal: ratio <= 1.5);
- the start of the program until the window shows a 200 000-line menu (its
  title changes from "Getting requested item" to the menu's, seen with
  xdotool; the menu is painted in the same pass), and the same for a 1-line
  menu (goals: <= 500 ms, and <= 5 times the 1-line figure);
- and, over all runs, the worst delay from a key (Page Down or Page Up,
  sent with XTest) to its first pixels in the menu (read with XGetImage)
  while the window receives a 256 MiB document at full speed, for presses
  sent while the server had not yet sent it all (goal: <= 50 ms); the
  median is printed too, and that of the same keys before the transfer;
- once, the window's resident memory (VmRSS) after it paged with Page Down
  from the top of the 200 000-line menu to its last page, each press seen
  on the screen before the next, against that at the menu's first paint
  (goal: ratio <= 1.1). Drawing a line must not keep anything of its own.

Uses the X display in $DISPLAY when it answers (starting openbox on it when
no window manager runs there), else starts Xvfb and openbox on a free
display; stops what it started. Settings live in a directory of their own.
"""

import argparse
import ctypes
import itertools
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from prepared_server import PreparedServer, read_progress  # noqa: E402

DEFAULT_INI = os.path.join(HERE, "..", "..", "resources", "CORVANE.INI")
DOCUMENT_SIZE = 256 * 1024 * 1024
MENU_LINES = 200_000
TRANSIENT_TITLES = {"", "Gopher", "Getting requested item"}
TIMEOUT = 120
KEY_MENU_LINES = 300
KEY_WAIT = 2.0
KEY_PRESSES = 25
KEY_TRANSFERS = 60
PAGING_TIMEOUT = 900


def quiet(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)


class Display:
    """An X display with a window manager for the time of the benchmark."""

    def __init__(self):
        self.started = []
        self.env = dict(os.environ)

    def __enter__(self):
        if not (self.env.get("DISPLAY") and quiet(["xdpyinfo"], env=self.env).returncode == 0):
            number = next(n for n in range(100, 200)
                          if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                          and not os.path.exists(f"/tmp/.X{n}-lock"))
            self.env["DISPLAY"] = f":{number}"
            self.started.append(subprocess.Popen(
                ["Xvfb", self.env["DISPLAY"], "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            self._until(lambda: quiet(["xdpyinfo"], env=self.env).returncode == 0, "Xvfb")
        if not self._has_window_manager():
            self.started.append(subprocess.Popen(["openbox"], env=self.env,
                                                 stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL))
            self._until(self._has_window_manager, "openbox")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.started):
            process.terminate()
            process.wait()

    def _has_window_manager(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True)
        return out.returncode == 0 and "window id" in out.stdout

    @staticmethod
    def _until(done, what):
        deadline = time.monotonic() + 10
        while not done():
            if time.monotonic() > deadline:
                raise SystemExit(f"bench_window: {what} did not start")
            time.sleep(0.05)


def write_settings(home, viewer, position=(40, 40, 840, 640)):
    """The shipped settings with every external viewer, and every save to a
    file, replaced by ours; the window's outer rectangle at `position`."""
    with open(DEFAULT_INI, newline="") as f:
        text = f.read()
    text = re.sub(r"^([^;\[\r\n][^=\r\n]*)=(xdg-open %f|save-to-file)", rf"\1={viewer} %f", text,
                  flags=re.M)
    text = text.replace("[InitialConnection]", "[InitialConnection]\nGopherServer=", 1)
    text += "\n[Position]\nLeft={}\nTop={}\nRight={}\nBottom={}\n".format(*position)
    with open(os.path.join(home, "CORVANE.INI"), "w", newline="") as f:
        f.write(text)


def make_files(root):
    rng = random.Random(11)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        for _ in range(DOCUMENT_SIZE // (1 << 20)):
            f.write(rng.randbytes(1 << 20))
    types = "0000011179ghI"
    with open(os.path.join(root, "long.menu"), "w", newline="") as f:
        for n in range(MENU_LINES):
            t = types[n % len(types)]
            f.write(f"{t}Item {n} of a long menu, type {t}\t/item/{n}\t127.0.0.1\t70\r\n")
    with open(os.path.join(root, "one.menu"), "w", newline="") as f:
        f.write("0The only item\t/only\t127.0.0.1\t70\r\n")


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

    def navy_pixels(self, window, x, y, width, height):
        """Pixels of the navy of the text image's lines in that rectangle."""
        raw = self.image(window, x, y, width, height)
        if raw is None:
            return 0
        return sum(1 for i in range(0, len(raw), 4)
                   if 100 <= raw[i] <= 160 and raw[i + 1] < 40 and raw[i + 2] < 40)

    def press(self, key):
        """Presses and releases a key (an X keysym name) in the focused window."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(key.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def move_pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)


def window_id(pid, env):
    ids = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout.split()
    return int(ids[0]) if ids else None


def window_geometry(window, env):
    out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], env=env,
                         capture_output=True, text=True).stdout
    m = re.search(r"Geometry: (\d+)x(\d+)", out)
    return (int(m.group(1)), int(m.group(2))) if m else (0, 0)


def window_title(pid, env):
    ids = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout.split()
    if not ids:
        return None
    out = subprocess.run(["xdotool", "getwindowname", ids[0]], env=env,
                         capture_output=True, text=True).stdout.strip()
    return re.sub(r" — Corvane$", "", out)


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def until_menu_shown(corvane, url, env, xclient):
    """Seconds from the start of the window until its title is the menu's,
    and until the menu's lines are painted."""
    start = time.time()
    window = subprocess.Popen([corvane, url], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        titled = None
        while titled is None:
            title = window_title(window.pid, env)
            if title is not None and title not in TRANSIENT_TITLES:
                titled = time.time() - start
            elif time.time() - start > TIMEOUT or window.poll() is not None:
                raise SystemExit(f"bench_window: {url} never showed (title {title!r})")
        # The lines: both menus start with a text item, whose image has navy
        # lines; nothing else in the left of the window above the status
        # strip (whose buttons have navy digits) is navy.
        wid = window_id(window.pid, env)
        width, height = window_geometry(wid, env)
        while xclient.navy_pixels(wid, 0, 0, min(120, width), height * 3 // 4) < 8:
            if time.time() - start > TIMEOUT or window.poll() is not None:
                raise SystemExit(f"bench_window: {url} never painted its lines")
        return titled, time.time() - start
    finally:
        stop(window)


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
        f.write(f"9Large document of 256 MiB\t/counted\t127.0.0.1\t{port}\r\n")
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


def key_delay(xclient, wid, area, key, expected):
    """Seconds from just before `key` is sent until the area's pixels first
    change; the change must end in `expected`, the page the key scrolls to."""
    before = read_area(xclient, wid, area)
    pressed = time.perf_counter()
    xclient.press(key)
    while (now := read_area(xclient, wid, area)) == before:
        if time.perf_counter() - pressed > KEY_WAIT:
            raise SystemExit(f"bench_window: {key} showed nothing within {KEY_WAIT:.0f} s")
        time.sleep(0.0005)
    delay = time.perf_counter() - pressed
    while now != expected:
        if time.perf_counter() - pressed > KEY_WAIT:
            raise SystemExit(f"bench_window: after {key} the menu did not show the page "
                             f"it scrolls to within {KEY_WAIT:.0f} s")
        time.sleep(0.001)
        now = read_area(xclient, wid, area)
    return delay


def remove_documents(cache):
    """The window's copies of the document, which it keeps a minute after
    their viewer: one transfer after another would fill the disk."""
    for folder, _, names in os.walk(cache):
        for name in names:
            path = os.path.join(folder, name)
            try:
                if os.path.getsize(path) == DOCUMENT_SIZE:
                    os.remove(path)
            except FileNotFoundError:
                pass


def key_delays(corvane, url, env, xclient, progress, stamp, cache, rng):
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
    start = time.monotonic()
    window = subprocess.Popen([corvane, url], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)

    def check(what):
        if time.monotonic() - start > TIMEOUT or window.poll() is not None:
            raise SystemExit(f"bench_window: {what}")

    try:
        while (title := window_title(window.pid, env)) is None or title in TRANSIENT_TITLES:
            check(f"{url} never showed")
        wid = window_id(window.pid, env)
        width, height = window_geometry(wid, env)
        while xclient.navy_pixels(wid, 0, 0, min(120, width), height * 3 // 4) < 8:
            check(f"{url} never painted its lines")
        quiet(["xdotool", "windowactivate", "--sync", str(wid)], env=env, timeout=10)
        xclient.move_pointer(0, 0)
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
        idle = [key_delay(xclient, wid, area, key, pages[key])
                for key in itertools.islice(keys, 10)]

        busy = []
        for transfers in range(1, KEY_TRANSFERS + 1):
            for path in (stamp, progress):
                if os.path.exists(path):
                    os.remove(path)
            xclient.press("Return")
            asked = time.monotonic()
            while read_progress(progress) is None:
                check("the document was never asked for")
                if time.monotonic() - asked > 10:
                    raise SystemExit("bench_window: Return on the first line did not ask for "
                                     "the document within 10 s")
                time.sleep(0.001)
            while len(busy) < KEY_PRESSES and read_progress(progress) < DOCUMENT_SIZE:
                key = next(keys)
                busy.append(key_delay(xclient, wid, area, key, pages[key]))
                time.sleep(rng.uniform(0.01, 0.05))
            while not os.path.exists(stamp):
                check("no viewer started for the document")
                time.sleep(0.01)
            remove_documents(cache)
            if len(busy) == KEY_PRESSES:
                return idle, busy, transfers
        raise SystemExit(f"bench_window: only {len(busy)} keys were pressed while the document "
                         f"arrived, in {KEY_TRANSFERS} transfers")
    finally:
        stop(window)
        shutil.rmtree(cache, ignore_errors=True)


def resident_kib(pid):
    """The process's resident memory (VmRSS) in KiB."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    raise SystemExit(f"bench_window: no VmRSS for the window's process {pid}")


def screen_size(env):
    out = subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True,
                         text=True).stdout.split()
    if len(out) != 2:
        raise SystemExit("bench_window: xdotool gave no size for the screen")
    return int(out[0]), int(out[1])


def menu_window(corvane, url, env, xclient):
    """Starts the window on `url`; the process, its X window and size, once
    the menu's title and lines show and the window is active with the
    pointer away from it."""
    start = time.monotonic()
    window = subprocess.Popen([corvane, url], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        def check(what):
            if time.monotonic() - start > TIMEOUT or window.poll() is not None:
                raise SystemExit(f"bench_window: {url} {what}")

        while (title := window_title(window.pid, env)) is None or title in TRANSIENT_TITLES:
            check(f"never showed (title {title!r})")
        wid = window_id(window.pid, env)
        width, height = window_geometry(wid, env)
        while xclient.navy_pixels(wid, 0, 0, min(120, width), height * 3 // 4) < 8:
            check("never painted its lines")
        quiet(["xdotool", "windowactivate", "--sync", str(wid)], env=env, timeout=10)
        screen = screen_size(env)
        xclient.move_pointer(screen[0] - 1, screen[1] - 1)
        return window, wid, width, height
    except BaseException:
        stop(window)
        raise


def paging_area(width, height):
    """The left of the menu's lines, with the icons and the line numbers
    (the strip and the scroll bar lie below three quarters of the height)."""
    return (0, 0, min(320, width), height * 3 // 4)


def paging_memory(corvane, url, env, xclient, home, viewer):
    """Resident memory of the window in KiB at the first paint of `url`,
    and after paging with Page Down to its last page; and the presses.

    The last page's pixels come first from another start of the window,
    sent End. Each press must change the lines before the next is sent,
    and the paging ends when they are that last page. The window is as tall
    as the screen, for fewer presses."""
    screen_width, screen_height = screen_size(env)
    write_settings(home, viewer, (0, 0, min(screen_width, 800), screen_height))
    window, wid, width, height = menu_window(corvane, url, env, xclient)
    try:
        area = paging_area(width, height)
        top = read_area(xclient, wid, area)
        xclient.press("End")
        last = settled(xclient, wid, area, top, "End")
    finally:
        stop(window)

    write_settings(home, viewer, (0, 0, min(screen_width, 800), screen_height))
    window, wid, width, height = menu_window(corvane, url, env, xclient)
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
        served = {"/big.bin": os.path.join(files, "big.bin"),
                  "/counted": os.path.join(files, "big.bin"),
                  "/keys": os.path.join(files, "keys.menu"),
                  "/long": os.path.join(files, "long.menu"),
                  "/one": os.path.join(files, "one.menu")}
        with Display() as display, PreparedServer(served, {"/counted": progress}) as server:
            write_key_menu(served["/keys"], server.port)
            env = dict(display.env, CORVANE_HOME=home, XDG_CACHE_HOME=cache,
                       QT_QPA_PLATFORM="xcb")
            base = f"gopher://127.0.0.1:{server.port}"
            document = f"{base}/9/big.bin"
            xclient = XClient(env["DISPLAY"])
            viewer_runs, fetch_runs = [], []
            long_titled, long_runs, one_titled, one_runs = [], [], [], []
            keys_idle, keys_busy, key_transfers = [], [], 0
            rng = random.Random(7)
            # Warm-up, as in bench/transfer: caches, first-run settings.
            until_viewer_starts(corvane, document, env, stamp, cache)
            fetch_time(corvane, document, env, os.path.join(work, "out"))
            until_menu_shown(corvane, f"{base}/1/one", env, xclient)
            for _ in range(args.runs):
                viewer_runs.append(until_viewer_starts(corvane, document, env, stamp, cache))
                fetch_runs.append(fetch_time(corvane, document, env, os.path.join(work, "out")))
                titled, painted = until_menu_shown(corvane, f"{base}/1/long", env, xclient)
                long_titled.append(titled)
                long_runs.append(painted)
                titled, painted = until_menu_shown(corvane, f"{base}/1/one", env, xclient)
                one_titled.append(titled)
                one_runs.append(painted)
                idle, busy, transfers = key_delays(corvane, f"{base}/1/keys", env, xclient,
                                                   progress, stamp, cache, rng)
                keys_idle += idle
                keys_busy += busy
                key_transfers += transfers
            rss_first, rss_paged, paged = paging_memory(corvane, f"{base}/1/long", env, xclient,
                                                        home, viewer)

    ms = lambda runs: statistics.median(runs) * 1000  # noqa: E731
    print(f"window document: {DOCUMENT_SIZE} bytes")
    print(f"window until viewer median: {ms(viewer_runs):.1f} ms")
    print(f"corvane --fetch median: {ms(fetch_runs):.1f} ms")
    print(f"viewer ratio: {ms(viewer_runs) / ms(fetch_runs):.2f} (goal <= 1.5)")
    print(f"window title {MENU_LINES}-line menu median: {ms(long_titled):.1f} ms")
    print(f"window first paint {MENU_LINES}-line menu median: {ms(long_runs):.1f} ms (goal <= 500)")
    print(f"window title 1-line menu median: {ms(one_titled):.1f} ms")
    print(f"window first paint 1-line menu median: {ms(one_runs):.1f} ms")
    print(f"paint ratio: {ms(long_runs) / ms(one_runs):.2f} (goal <= 5.0)")
    print(f"window key to screen before the transfer median: {ms(keys_idle):.1f} ms")
    print(f"window key to screen while receiving {DOCUMENT_SIZE} bytes: {len(keys_busy)} presses "
          f"in {key_transfers} transfers, median {ms(keys_busy):.1f} ms, "
          f"worst {max(keys_busy) * 1000:.1f} ms (goal <= 50)")
    print(f"window RSS at first paint of the {MENU_LINES}-line menu: {rss_first} KiB, "
          f"after {paged} presses of Page Down to its last page: {rss_paged} KiB")
    print(f"window: RSS after paging through the {MENU_LINES}-line menu / RSS at first paint: "
          f"{rss_paged / rss_first:.2f} (goal <= 1.1)")


if __name__ == "__main__":
    main()
