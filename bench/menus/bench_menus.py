#!/usr/bin/python3
"""Menu listing benchmark: `corvane --list` against `curl` on one large
listing served on loopback, in the same run: first by the benchmark's own
server (bench/prepared_server.py, which only writes a prepared file, so the
server is not the limit), then by pygopherd from a gophermap.

Usage: bench/menus/bench_menus.py [path/to/corvane] [--lines N] [--runs N]

Prints for each server the median wall time of each client and their ratio,
and the peak resident memory of corvane per item beyond a one-item baseline,
with the bytes of the item strings as kept (name and selector per item, each
distinct host once) shown apart.
"""

import argparse
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from prepared_server import PreparedServer  # noqa: E402

RATIO_GOAL = 2.0
MEMORY_GOAL = 100


def entry(i):
    kind = "1" if i % 10 == 0 else "0"
    mark = "\t+" if i % 3 == 0 else ""
    return kind, f"Item number {i}", f"/dir/item{i}.txt", mark


def listing(lines):
    rows = [f"{k}{name}\t{sel}\t127.0.0.1\t70{mark}\r\n"
            for k, name, sel, mark in map(entry, range(lines))]
    rows.append(".\r\n")
    return "".join(rows).encode()


def gophermap(lines):
    return "".join(f"{k}{name}\t{sel}\t127.0.0.1\t70\n"
                   for k, name, sel, _ in map(entry, range(lines))).encode()


def kept_string_bytes(lines):
    """Bytes of display name and selector per item, and the one host."""
    return sum(len(name) + len(sel) for _, name, sel, _ in map(entry, range(lines))) + len("127.0.0.1")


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


# From the prepared server a listing takes some tens of milliseconds, and
# the machine's noise is of the same size (in a VM, memory the host has taken
# back costs several times more to touch again): there each run is this many
# alternating pairs, so that the medians settle.
PAIRS_PER_RUN = 4


def measure(name, corvane, big_url, one_url, env, runs, lines, size):
    """`runs` alternating runs of each client."""
    # Warm-up of both clients, as in bench/transfer: caches, first-run settings.
    run([corvane, "--list", one_url], env)
    run([corvane, "--list", big_url], env)
    run(["curl", "-s", "-o", "/dev/null", big_url], env)
    corvane_times, curl_times, peaks = [], [], []
    for _ in range(runs):
        t, rss = run([corvane, "--list", big_url], env)
        corvane_times.append(t)
        peaks.append(rss)
        t, _ = run(["curl", "-s", "-o", "/dev/null", big_url], env)
        curl_times.append(t)
    _, baseline = run([corvane, "--list", one_url], env)
    median_corvane = statistics.median(corvane_times)
    median_curl = statistics.median(curl_times)
    peak = max(peaks)
    per_item = (peak - baseline) * 1024 / lines
    strings = kept_string_bytes(lines) / lines
    print(f"{name}: {lines} lines, {size} bytes, {runs} runs of each client")
    print(f"  corvane --list median: {median_corvane * 1000:.1f} ms")
    print(f"  curl median:           {median_curl * 1000:.1f} ms")
    print(f"  ratio:                 {median_corvane / median_curl:.2f} (goal <= {RATIO_GOAL})")
    print(f"  peak RSS: {peak} KiB (baseline {baseline} KiB)")
    print(f"  memory per item: {per_item:.0f} bytes, of which string contents "
          f"{strings:.0f} bytes; beyond the strings {per_item - strings:.0f} bytes "
          f"(goal < {MEMORY_GOAL})")


def load_pygopherd_starter():
    path = os.path.join(HERE, "..", "transfer", "bench_transfer.py")
    spec = importlib.util.spec_from_file_location("bench_transfer", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.start_pygopherd


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corvane", nargs="?",
                        default=os.path.join(HERE, "..", "..", "build", "corvane"))
    parser.add_argument("--lines", type=int, default=200000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    corvane = os.path.abspath(args.corvane)

    work = tempfile.mkdtemp(prefix="corvane-bench-menus-")
    try:
        home = os.path.join(work, "home")
        os.mkdir(home)
        env = dict(os.environ, CORVANE_HOME=home)
        # A plain listing of Gopher+ items would be fetched again with "\t$";
        # measure one fetch.
        with open(os.path.join(home, "CORVANE.INI"), "w") as ini:
            ini.write("[InitialConnection]\nFetchAttributes=0\n")

        big, one = listing(args.lines), listing(1)
        for name, data in (("big", big), ("one", one)):
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        files = {"/big": os.path.join(work, "big"), "/one": os.path.join(work, "one")}
        with PreparedServer(files) as server:
            base = f"gopher://127.0.0.1:{server.port}/1"
            measure("prepared server", corvane, base + "/big", base + "/one", env,
                    args.runs * PAIRS_PER_RUN, args.lines, len(big))

        root = os.path.join(work, "root")
        for name, lines in (("big", args.lines), ("one", 1)):
            os.makedirs(os.path.join(root, name))
            with open(os.path.join(root, name, "gophermap"), "wb") as f:
                f.write(gophermap(lines))
        proc, port = load_pygopherd_starter()(work, root)
        try:
            base = f"gopher://127.0.0.1:{port}/1"
            size = len(subprocess.run(["curl", "-s", base + "/big"], capture_output=True).stdout)
            measure("pygopherd", corvane, base + "/big", base + "/one", env, args.runs,
                    args.lines, size)
        finally:
            proc.kill()
            proc.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
