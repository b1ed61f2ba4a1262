#!/usr/bin/python3
"""Document transfer benchmark: `corvane --fetch` against `curl` on a 64 MiB
binary and a 16 MiB text file served by pygopherd on loopback.

Usage: bench/transfer/bench_transfer.py [path/to/corvane] [--runs N]

Prints, for each file, the median wall time of each client and their ratio
(goals: binary <= 1.5, text <= 2.0), and the peak resident memory of
corvane --fetch (goal < 32 MiB).
"""

import argparse
import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PYTHON = "/usr/bin/python3"
PYGOPHERD = "/usr/sbin/pygopherd"
SYSTEM_CONFIG = "/etc/pygopherd/pygopherd.conf"

BINARY_SIZE = 64 * 1024 * 1024
TEXT_SIZE = 16 * 1024 * 1024


def make_files(root):
    """Writes the files in pieces, so that this process stays small: its
    children's peak memory counts from the fork."""
    rng = random.Random(7)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        for _ in range(BINARY_SIZE // (1 << 20)):
            f.write(rng.randbytes(1 << 20))
    words = ["gopher", "menu", "item", "selector", "server", "line", "text", "plus",
             "view", "abstract", "..", "a", "the", "of"]
    size = 0
    with open(os.path.join(root, "big.txt"), "w", newline="") as f:
        while size < TEXT_SIZE:
            line = " ".join(rng.choice(words) for _ in range(rng.randint(0, 14))) + "\r\n"
            if line.strip() == ".":
                continue
            f.write(line)
            size += len(line)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_pygopherd(work, root):
    port = free_port()
    replaced = {"port": f"port = {port}", "usechroot": "usechroot = no",
                "root": f"root = {root}", "pidfile": f"pidfile = {work}/pid",
                "logmethod": "logmethod = none"}
    out = []
    with open(SYSTEM_CONFIG) as f:
        for line in f:
            line = line.rstrip("\n")
            key = line.split("=")[0].strip() if "=" in line and not line.startswith((" ", "\t", "#")) else None
            if key in replaced:
                line = replaced[key]
            out.append(line)
            if line == "[pygopherd]":
                out.append("interface = 127.0.0.1")
                out.append("servername = 127.0.0.1")
    config = os.path.join(work, "pygopherd.conf")
    with open(config, "w") as f:
        f.write("\n".join(out) + "\n")
    proc = subprocess.Popen([PYTHON, PYGOPHERD, config], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return proc, port
        except OSError:
            time.sleep(0.05)
    proc.kill()
    sys.exit("pygopherd did not start")


def run(argv, env):
    """Wall seconds and peak RSS in KiB of one child run."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)}: {proc.stderr.read().decode(errors='replace')}")
    return elapsed, usage.ru_maxrss


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("corvane", nargs="?",
                        default=os.path.join(here, "..", "..", "build", "corvane"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="corvane-bench-transfer-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    home = os.path.join(work, "home")
    os.mkdir(home)
    env = dict(os.environ, CORVANE_HOME=home)
    make_files(root)
    server, port = start_pygopherd(work, root)
    try:
        base = f"gopher://127.0.0.1:{port}"
        out = os.path.join(work, "out")
        cases = [
            ("binary", "/9/big.bin", ["--transfer", "binary"], 1.5),
            ("text", "/0/big.txt", ["--transfer", "asciiunix"], 2.0),
        ]
        peak = 0
        for name, path, options, goal in cases:
            corvane = [args.corvane, "--fetch", base + path, "--output", out] + options
            curl = ["curl", "-s", "-o", out, base + path]
            run(corvane, env)  # warm-up: page cache, first-run settings
            run(curl, env)
            corvane_times, curl_times = [], []
            for _ in range(args.runs):
                t, rss = run(corvane, env)
                corvane_times.append(t)
                peak = max(peak, rss)
                t, _ = run(curl, env)
                curl_times.append(t)
            mc, mu = statistics.median(corvane_times), statistics.median(curl_times)
            print(f"{name}: {os.path.getsize(os.path.join(root, path[3:]))} bytes")
            print(f"  corvane --fetch median: {mc * 1000:.1f} ms")
            print(f"  curl median:            {mu * 1000:.1f} ms")
            print(f"  ratio:                  {mc / mu:.2f} (goal <= {goal})")
        print(f"peak RSS of corvane --fetch: {peak / 1024:.1f} MiB (goal < 32)")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
