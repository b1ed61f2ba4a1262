#!/usr/bin/python3
"""Menu listing benchmark: `corvane --list` against `curl` of the same
bytes, served on loopback in the same run: first by the benchmark's own
server (bench/prepared_server.py, which only writes prepared files, so the
server is not the limit), then by pygopherd from a gophermap.

Usage: bench/menus/bench_menus.py [path/to/corvane] [--lines N]
       [--plus-items N] [--runs N]

A plain listing is listed twice: with the shipped settings, where a listing
that holds Gopher+ items ("+" in the fifth field) is read once more with
"\\t$" as users get it, and with FetchAttributes=0, one plain read. curl
fetches what the client reads: the listing, and the "\\t$" reply too when
the listing holds Gopher+ items. pygopherd drops the marks of gophermap
lines, so there both read the listing once.

Then a Gopher+ menu (a "\\t$" reply of N items with +INFO, +ADMIN, +VIEWS
with languages and +ABSTRACT), asked for directly, against curl of the same
reply.

Prints for each row the median wall time of each client, their ratio beside
its goal, and the peak resident memory of corvane per item beyond a one-item
baseline, with the bytes of the item strings as kept (name and selector per
item, each distinct host once; for Gopher+ items the text of their
attribute blocks too) shown apart.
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
from settings import write_settings  # noqa: E402

RATIO_GOAL = 2.0
MEMORY_GOAL = "< 100"
PLUS_RATIO_GOAL = 3.0
PLUS_MEMORY_GOAL = "<= 200"
HOST = "127.0.0.1"

SETTINGS = {
    "shipped settings": {},
    "FetchAttributes=0": {("InitialConnection", "FetchAttributes"): "0"},
}


def entry(i):
    kind = "1" if i % 10 == 0 else "0"
    mark = "\t+" if i % 3 == 0 else ""
    return kind, f"Item number {i}", f"/dir/item{i}.txt", mark


def listing(lines):
    rows = [f"{k}{name}\t{sel}\t{HOST}\t70{mark}\r\n"
            for k, name, sel, mark in map(entry, range(lines))]
    rows.append(".\r\n")
    return "".join(rows).encode()


def gophermap(lines):
    return "".join(f"{k}{name}\t{sel}\t{HOST}\t70\n"
                   for k, name, sel, _ in map(entry, range(lines))).encode()


def attribute_blocks(i, kind):
    """The attribute blocks of item `i` after its +INFO line: (header, lines)."""
    admin = ["Admin: Bench Admin <admin@127.0.0.1>",
             f"Mod-Date: Sat Jan  2 02:42:57 2027 <2027010202{i % 60:02d}57>"]
    if kind == "1":
        views = ["application/gopher+-menu En_US:"]
    else:
        views = [f"text/plain En_US: <{i % 90 + 1}k>", f"text/plain De_DE: <{i % 90 + 1}k>",
                 f"application/pdf Fr_FR: <{i % 900 + 10}k>"]
    abstract = [f"Abstract of item number {i}, in one line of text."]
    return [("+ADMIN:", admin), ("+VIEWS:", views), ("+ABSTRACT:", abstract)]


def plus_reply(lines):
    """A "\\t$" reply listing the same items as listing(lines), each a
    Gopher+ item with its attribute blocks."""
    out = ["+-2\r\n"]
    for i in range(lines):
        kind, name, sel, _ = entry(i)
        out.append(f"+INFO: {kind}{name}\t{sel}\t{HOST}\t70\t+\r\n")
        for header, block in attribute_blocks(i, kind):
            out.append(header + "\r\n")
            out += [f" {line}\r\n" for line in block]
    return "".join(out).encode()


def kept_string_bytes(lines):
    """Bytes of display name and selector per item, and the one host."""
    return sum(len(name) + len(sel) for _, name, sel, _ in map(entry, range(lines))) + len(HOST)


def kept_plus_string_bytes(lines):
    """kept_string_bytes, and the text of every attribute line without its
    leading blank and line end."""
    return kept_string_bytes(lines) + sum(
        len(line) for i in range(lines)
        for _, block in attribute_blocks(i, entry(i)[0]) for line in block)


def run(argv, env, counted=False):
    """Wall seconds and peak RSS in KiB of one child run, and the lines it
    printed when `counted`. GNU time reports the peak: a child forked from
    this (large) process would count the parent's pages too. Timed runs
    write to /dev/null, as curl does: a pipe would time this script's
    reading as well."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv,
                              stdout=subprocess.PIPE if counted else subprocess.DEVNULL,
                              stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"failed: {' '.join(argv)}: {proc.stderr.decode(errors='replace')}")
        return elapsed, int(report.read().split()[-1]), proc.stdout.count(b"\n") if counted else 0


# From the prepared server a listing takes some tens of milliseconds, and
# the machine's noise is of the same size (in a VM, memory the host has taken
# back costs several times more to touch again): there each run is this many
# alternating pairs, so that the medians settle.
PAIRS_PER_RUN = 4


def measure(name, corvane, big_url, one_url, curl_urls, env, runs, lines):
    """`runs` pairs of runs of both clients, which of them goes first
    alternating from pair to pair; returns the medians, the ratio, the peak
    RSS and the one-item baseline (KiB)."""
    curl = ["curl", "-s"]
    for url in curl_urls:
        curl += ["-o", "/dev/null", url]
    # Warm-up of both clients, as in bench/transfer: caches, first-run settings.
    run([corvane, "--list", one_url], env)
    _, _, listed = run([corvane, "--list", big_url], env, counted=True)
    if listed != lines:
        sys.exit(f"bench_menus: {name}: corvane --list printed {listed} items, not {lines}")
    run(curl, env)
    corvane_times, curl_times, peaks = [], [], []
    for n in range(runs):
        for client in ("corvane", "curl") if n % 2 == 0 else ("curl", "corvane"):
            if client == "corvane":
                t, rss, _ = run([corvane, "--list", big_url], env)
                corvane_times.append(t)
                peaks.append(rss)
            else:
                curl_times.append(run(curl, env)[0])
    _, baseline, _ = run([corvane, "--list", one_url], env)
    return statistics.median(corvane_times), statistics.median(curl_times), max(peaks), baseline


def report(name, lines, size, runs, figures, ratio_goal, strings, memory_goal, kind="item"):
    median_corvane, median_curl, peak, baseline = figures
    print(f"{name}: {lines} lines, {size} bytes, {runs} runs of each client")
    print(f"  corvane --list median: {median_corvane * 1000:.1f} ms")
    print(f"  curl median:           {median_curl * 1000:.1f} ms")
    print(f"  ratio:                 {median_corvane / median_curl:.2f} (goal <= {ratio_goal})")
    print(f"  peak RSS: {peak} KiB (baseline {baseline} KiB)")
    per_item = (peak - baseline) * 1024 / lines
    print(f"  memory per {kind}: {per_item:.0f} bytes, of which string contents "
          f"{strings:.0f} bytes; beyond the strings {per_item - strings:.0f} bytes "
          f"(goal {memory_goal})")


def holds_plus_items(data):
    return any(line.split(b"\t")[4:5] == [b"+"] for line in data.split(b"\r\n"))


def list_both_settings(server, base, big_size, big_data, homes, args, corvane, runs):
    big_url, one_url = base + "/1/big", base + "/1/one"
    # The client reads the "\t$" reply after a listing with Gopher+ items.
    refetch_urls = [big_url + "%09$"] if holds_plus_items(big_data) else []
    for settings, home in homes.items():
        env = dict(os.environ, CORVANE_HOME=home)
        plus = refetch_urls if settings == "shipped settings" else []
        figures = measure(f"{server}, {settings}", corvane, big_url, one_url, [big_url] + plus,
                          env, runs, args.lines)
        # A menu read again with "\t$" keeps its items' attribute text, and
        # is read at a Gopher+ menu's pace: it is held to that row's goals.
        if plus:
            strings, goal, kind = kept_plus_string_bytes(args.lines), PLUS_MEMORY_GOAL, \
                "Gopher+ item"
            ratio_goal = PLUS_RATIO_GOAL
        else:
            strings, goal, kind = kept_string_bytes(args.lines), MEMORY_GOAL, "item"
            ratio_goal = RATIO_GOAL
        report(f"{server}, {settings}", args.lines, big_size, runs, figures, ratio_goal,
               strings / args.lines, goal, kind)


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
    parser.add_argument("--plus-items", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    corvane = os.path.abspath(args.corvane)

    work = tempfile.mkdtemp(prefix="corvane-bench-menus-")
    try:
        homes = {}
        for n, (settings, values) in enumerate(SETTINGS.items()):
            homes[settings] = os.path.join(work, f"home{n}")
            os.mkdir(homes[settings])
            write_settings(homes[settings], values)

        prepared = {
            "big": listing(args.lines), "one": listing(1),
            "big-plus": plus_reply(args.lines), "one-plus": plus_reply(1),
            "plus": plus_reply(args.plus_items),
        }
        for name, data in prepared.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        files = {"/big": "big", "/one": "one", "/big\t$": "big-plus", "/one\t$": "one-plus",
                 "/plus": "plus", "/plus1": "one-plus"}
        with PreparedServer({s: os.path.join(work, f) for s, f in files.items()}) as server:
            base = f"gopher://{HOST}:{server.port}"
            list_both_settings("prepared server", base, len(prepared["big"]), prepared["big"],
                               homes, args, corvane, args.runs * PAIRS_PER_RUN)
            # A Gopher+ menu, asked for as one ("%09%09+": a Gopher+ item).
            env = dict(os.environ, CORVANE_HOME=homes["shipped settings"])
            runs = args.runs * PAIRS_PER_RUN
            figures = measure("Gopher+ menu", corvane, base + "/1/plus%09%09+",
                              base + "/1/plus1%09%09+", [base + "/1/plus%09$"], env, runs,
                              args.plus_items)
            report("prepared server, Gopher+ menu", args.plus_items, len(prepared["plus"]), runs,
                   figures, PLUS_RATIO_GOAL,
                   kept_plus_string_bytes(args.plus_items) / args.plus_items, PLUS_MEMORY_GOAL,
                   "Gopher+ item")

        root = os.path.join(work, "root")
        for name, lines in (("big", args.lines), ("one", 1)):
            os.makedirs(os.path.join(root, name))
            with open(os.path.join(root, name, "gophermap"), "wb") as f:
                f.write(gophermap(lines))
        proc, port = load_pygopherd_starter()(work, root)
        try:
            base = f"gopher://{HOST}:{port}"
            big = subprocess.run(["curl", "-s", base + "/1/big"], capture_output=True).stdout
            list_both_settings("pygopherd", base, len(big), big, homes, args, corvane, args.runs)
        finally:
            proc.kill()
            proc.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
