#!/usr/bin/python3
"""Document transfer benchmark: `corvane --fetch` against `curl` in the same
run, on a 256 MiB binary file and a 64 MiB text file (fetched as asciiunix),
and the binary file once more over TLS.

Usage: bench/transfer/bench_transfer.py [path/to/corvane] [--runs N]

Each run is a pair, one of each client, which of them goes first
alternating from pair to pair. Two servers on loopback: bench/prepared_server.py, which only sendfile()s
the prepared files so that the server is never the limit (the main rows),
and pygopherd (a second row each); socat's TLS in front of the prepared
server gives the gophers:// row (goal <= 1.0). Prints, for each file and server, the
median wall time of each client and their ratio beside its goal (binary
<= 1.0, text <= 1.5), and the peak resident memory of corvane --fetch
(goal < 32 MiB).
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

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from prepared_server import PreparedServer  # noqa: E402

PYTHON = "/usr/bin/python3"
PYGOPHERD = "/usr/sbin/pygopherd"
SYSTEM_CONFIG = "/etc/pygopherd/pygopherd.conf"

BINARY_SIZE = 256 * 1024 * 1024
TEXT_SIZE = 64 * 1024 * 1024
GOALS = {"binary": 1.0, "text": 1.5}
PEAK_GOAL_MIB = 32


def make_files(root):
    """Writes the files in pieces, so that this process stays small: its
    children's peak memory counts from the fork."""
    rng = random.Random(7)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        for _ in range(BINARY_SIZE // (1 << 20)):
            f.write(rng.randbytes(1 << 20))
    words = ["gopher", "menu", "item", "selector", "server", "line", "text", "plus",
             "view", "abstract", "..", "a", "the", "of"]
    lines = []
    size = 0
    with open(os.path.join(root, "big.txt"), "wb") as f:
        while size < TEXT_SIZE:
            line = (" ".join(rng.choice(words) for _ in range(rng.randint(0, 14))) + "\r\n").encode()
            if line.strip() in (b".", b".."):
                continue
            lines.append(line)
            size += len(line)
            if len(lines) == 10000:
                f.write(b"".join(lines))
                lines = []
        f.write(b"".join(lines))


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
    return listening(proc, port, "pygopherd")


def listening(proc, port, what):
    """`proc` and `port` once something accepts there (at most 10 s)."""
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return proc, port
        except OSError:
            time.sleep(0.05)
    proc.kill()
    sys.exit(f"{what} did not start")


def start_tls_front(work, backend_port):
    """socat with a new self-signed certificate in front of the backend."""
    key, cert, both = (os.path.join(work, name) for name in ("key.pem", "cert.pem", "both.pem"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                    "/CN=127.0.0.1", "-days", "2", "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(both, "w") as f:
        f.write(open(key).read() + open(cert).read())
    port = free_port()
    proc = subprocess.Popen(
        ["socat", f"OPENSSL-LISTEN:{port},bind=127.0.0.1,reuseaddr,fork,cert={both},verify=0",
         f"TCP:127.0.0.1:{backend_port}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return listening(proc, port, "socat")


def run(argv, env):
    """Wall seconds and peak RSS in KiB of one child run. GNU time reports
    the peak of the program alone: the rusage of a child forked from this
    process would count the pages it shared with the Python parent."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"failed: {' '.join(argv)}: {proc.stderr.decode(errors='replace')}")
        return elapsed, int(report.read().split()[-1])


def measure(corvane, env, base, out, runs, tls=False):
    """Rows for one server: (name, size, corvane s, curl s, goal); peak KiB.
    Over TLS only the binary file, each client trusting the certificate."""
    cases = [
        ("binary", "/9/big.bin", ["--transfer", "binary"], BINARY_SIZE),
        ("text", "/0/big.txt", ["--transfer", "asciiunix"], TEXT_SIZE),
    ]
    if tls:
        cases = cases[:1]
    rows, peak = [], 0
    for name, path, options, size in cases:
        ours = [corvane, "--fetch", base + path, "--output", out] + options
        theirs = ["curl", "-s", "-o", out, base + path]
        if tls:
            ours.append("--accept-new-certificate")
            theirs.insert(1, "-k")
        run(ours, env)  # warm-up: page cache, first-run settings
        run(theirs, env)
        ours_times, theirs_times = [], []
        # Which client goes first alternates from pair to pair.
        for n in range(runs):
            for client in ("ours", "theirs") if n % 2 == 0 else ("theirs", "ours"):
                if client == "ours":
                    t, rss = run(ours, env)
                    ours_times.append(t)
                    peak = max(peak, rss)
                else:
                    theirs_times.append(run(theirs, env)[0])
        rows.append((name, size, statistics.median(ours_times), statistics.median(theirs_times)))
    return rows, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corvane", nargs="?",
                        default=os.path.join(HERE, "..", "..", "build", "corvane"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="corvane-bench-transfer-")
    root = os.path.join(work, "root")
    os.mkdir(root)
    home = os.path.join(work, "home")
    os.mkdir(home)
    env = dict(os.environ, CORVANE_HOME=home)
    make_files(root)
    out = os.path.join(work, "out")
    pygopherd, pygopherd_port = start_pygopherd(work, root)
    try:
        files = {"/big.bin": os.path.join(root, "big.bin"),
                 "/big.txt": os.path.join(root, "big.txt")}
        peak = 0
        with PreparedServer(files) as prepared:
            tls_front, tls_port = start_tls_front(work, prepared.port)
            servers = [("prepared", "gopher", prepared.port, False),
                       ("pygopherd", "gopher", pygopherd_port, False),
                       ("tls-prepared", "gophers", tls_port, True)]
            for server, scheme, port, tls in servers:
                rows, server_peak = measure(args.corvane, env, f"{scheme}://127.0.0.1:{port}",
                                            out, args.runs, tls)
                peak = max(peak, server_peak)
                for name, size, ours, theirs in rows:
                    print(f"{name}/{server}: {size} bytes")
                    print(f"  corvane --fetch median: {ours * 1000:.1f} ms")
                    print(f"  curl median:            {theirs * 1000:.1f} ms")
                    print(f"  ratio:                  {ours / theirs:.2f} (goal <= {GOALS[name]})")
            tls_front.terminate()
            tls_front.wait()
        print(f"peak RSS of corvane --fetch: {peak / 1024:.1f} MiB (goal < {PEAK_GOAL_MIB})")
    finally:
        pygopherd.terminate()
        pygopherd.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
