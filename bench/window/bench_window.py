#!/usr/bin/python3
"""Window benchmark: the real window under X with a window manager, driven
as a user starts it, against a benchmark server that only writes prepared
files (bench/prepared_server.py).

Usage: bench/window/bench_window.py [path/to/corvane] [--runs N]

Measures, as medians of N runs:
- a 256 MiB document opened from the window, from the start of the program
  until its viewer starts (the viewer records its own start time), against
  `corvane --fetch` of the same document (goal: ratio <= 1.5);
- the start of the program until the window shows a 200 000-line menu (its
  title changes from "Getting requested item" to the menu's, seen with
  xdotool; the menu is painted in the same pass), and the same for a 1-line
  menu (goals: <= 500 ms, and <= 5 times the 1-line figure).

Uses the X display in $DISPLAY when it answers (starting openbox on it when
no window manager runs there), else starts Xvfb and openbox on a free
display; stops what it started. Settings live in a directory of their own.
"""

import argparse
import ctypes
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
from prepared_server import PreparedServer  # noqa: E402

DEFAULT_INI = os.path.join(HERE, "..", "..", "resources", "CORVANE.INI")
DOCUMENT_SIZE = 256 * 1024 * 1024
MENU_LINES = 200_000
TRANSIENT_TITLES = {"", "Gopher", "Getting requested item"}
TIMEOUT = 120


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


def write_settings(home, viewer):
    """The shipped settings with every external viewer, and every save to a
    file, replaced by ours."""
    with open(DEFAULT_INI, newline="") as f:
        text = f.read()
    text = re.sub(r"^([^;\[\r\n][^=\r\n]*)=(xdg-open %f|save-to-file)", rf"\1={viewer} %f", text,
                  flags=re.M)
    text = text.replace("[InitialConnection]", "[InitialConnection]\nGopherServer=", 1)
    text += "\n[Position]\nLeft=40\nTop=40\nRight=840\nBottom=640\n"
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


class Pixels:
    """Reads a window's pixels from the X server (Xlib through ctypes)."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        # A window that goes away between two reads is normal here.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler(lambda d, e: 0)
        self.x11.XSetErrorHandler(self._ignore)
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit(f"bench_window: cannot open display {display}")

    def navy_pixels(self, window, x, y, width, height):
        """Pixels of the navy of the text image's lines in that rectangle."""
        image = self.x11.XGetImage(self.display, window, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            return 0
        im = image.contents
        navy = 0
        if im.bits_per_pixel == 32:
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            for row in range(im.height):
                line = raw[row * im.bytes_per_line: row * im.bytes_per_line + im.width * 4]
                for i in range(0, len(line), 4):  # blue, green, red, pad
                    if 100 <= line[i] <= 160 and line[i + 1] < 40 and line[i + 2] < 40:
                        navy += 1
        self.x11.XFree(im.data)
        self.x11.XFree(image)
        return navy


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


def until_menu_shown(corvane, url, env, pixels):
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
        while pixels.navy_pixels(wid, 0, 0, min(120, width), height * 3 // 4) < 8:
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

        served = {"/big.bin": os.path.join(files, "big.bin"),
                  "/long": os.path.join(files, "long.menu"),
                  "/one": os.path.join(files, "one.menu")}
        with Display() as display, PreparedServer(served) as server:
            env = dict(display.env, CORVANE_HOME=home, XDG_CACHE_HOME=cache,
                       QT_QPA_PLATFORM="xcb")
            base = f"gopher://127.0.0.1:{server.port}"
            document = f"{base}/9/big.bin"
            pixels = Pixels(env["DISPLAY"])
            viewer_runs, fetch_runs = [], []
            long_titled, long_runs, one_titled, one_runs = [], [], [], []
            # Warm-up, as in bench/transfer: caches, first-run settings.
            until_viewer_starts(corvane, document, env, stamp, cache)
            fetch_time(corvane, document, env, os.path.join(work, "out"))
            until_menu_shown(corvane, f"{base}/1/one", env, pixels)
            for _ in range(args.runs):
                viewer_runs.append(until_viewer_starts(corvane, document, env, stamp, cache))
                fetch_runs.append(fetch_time(corvane, document, env, os.path.join(work, "out")))
                titled, painted = until_menu_shown(corvane, f"{base}/1/long", env, pixels)
                long_titled.append(titled)
                long_runs.append(painted)
                titled, painted = until_menu_shown(corvane, f"{base}/1/one", env, pixels)
                one_titled.append(titled)
                one_runs.append(painted)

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


if __name__ == "__main__":
    main()
