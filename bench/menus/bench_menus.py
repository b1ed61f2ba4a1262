#!/usr/bin/python3
"""Menu listing benchmark: `corvane --list` against `curl` on one large
listing served on loopback, in the same run.

Usage: bench/menus/bench_menus.py [path/to/corvane] [--lines N] [--runs N]

Prints the median wall time of each client, their ratio, and the peak
resident memory of corvane per item beyond a one-item baseline (with the
bytes of the item strings shown apart).
"""

import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def listing(lines):
    rows = []
    for i in range(lines):
        kind = "1" if i % 10 == 0 else "0"
        mark = "\t+" if i % 3 == 0 else ""
        rows.append(f"{kind}Item number {i}\t/dir/item{i}.txt\t127.0.0.1\t70{mark}\r\n")
    rows.append(".\r\n")
    return "".join(rows).encode()


def string_bytes(lines):
    """Bytes of display name, selector and host per item, as kept."""
    total = 0
    for i in range(lines):
        total += len(f"Item number {i}") + len(f"/dir/item{i}.txt") + len("127.0.0.1")
    return total


class Server:
    def __init__(self, payloads):
        self.payloads = payloads
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        threading.Thread(target=self.loop, daemon=True).start()

    def loop(self):
        while True:
            conn, _ = self.sock.accept()
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()

    def serve(self, conn):
        request = b""
        while not request.endswith(b"\n"):
            chunk = conn.recv(4096)
            if not chunk:
                break
            request += chunk
        selector = request.rstrip(b"\r\n").split(b"\t")[0].decode()
        conn.sendall(self.payloads.get(selector, b".\r\n"))
        conn.shutdown(socket.SHUT_WR)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass
        conn.close()


def run(argv, env):
    """Wall seconds and peak RSS in KiB of one child run. GNU time reports
    the peak: a child forked from this (large) process would count the
    parent's pages too."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"failed: {' '.join(argv)}: {proc.stderr.decode(errors='replace')}")
        return elapsed, int(report.read().split()[-1])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("corvane", nargs="?",
                        default=os.path.join(here, "..", "..", "build", "corvane"))
    parser.add_argument("--lines", type=int, default=200000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    big = listing(args.lines)
    server = Server({"/big": big, "/one": listing(1)})
    home = tempfile.mkdtemp(prefix="corvane-bench-")
    env = dict(os.environ, CORVANE_HOME=home)
    # A plain listing of Gopher+ items would be fetched again with "\t$";
    # measure one fetch.
    with open(os.path.join(home, "CORVANE.INI"), "w") as ini:
        ini.write("[InitialConnection]\nFetchAttributes=0\n")

    base = f"gopher://127.0.0.1:{server.port}/1"
    corvane = [args.corvane, "--list", base + "/big"]
    curl = ["curl", "-s", "-o", "/dev/null", base + "/big"]
    run([args.corvane, "--list", base + "/one"], env)  # warm-up

    corvane_times, curl_times, peaks = [], [], []
    for _ in range(args.runs):
        t, rss = run(corvane, env)
        corvane_times.append(t)
        peaks.append(rss)
        t, _ = run(curl, env)
        curl_times.append(t)
    _, baseline = run([args.corvane, "--list", base + "/one"], env)

    median_corvane = statistics.median(corvane_times)
    median_curl = statistics.median(curl_times)
    peak = max(peaks)
    per_item = (peak - baseline) * 1024 / args.lines
    strings = string_bytes(args.lines) / args.lines
    print(f"listing: {args.lines} lines, {len(big)} bytes")
    print(f"corvane --list median: {median_corvane * 1000:.1f} ms")
    print(f"curl median:           {median_curl * 1000:.1f} ms")
    print(f"ratio:                 {median_corvane / median_curl:.2f} (goal <= 2.0)")
    print(f"peak RSS: {peak} KiB (baseline {baseline} KiB)")
    print(f"memory per item: {per_item:.0f} bytes, of which string contents "
          f"{strings:.0f} bytes; beyond the strings {per_item - strings:.0f} bytes (goal < 150)")


if __name__ == "__main__":
    main()
