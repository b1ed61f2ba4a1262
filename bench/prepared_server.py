#!/usr/bin/python3
"""A loopback gopher server for benchmarks that only writes prepared files,
so that the server is never the limit of a measurement.

As a module:
    with PreparedServer({"/big.bin": "/tmp/x/big.bin", "": "/tmp/x/menu"}) as server:
        url = f"gopher://127.0.0.1:{server.port}/9/big.bin"

As a program (for shells): prepared_server.py PORTFILE [--progress SELECTOR
PROGRESSFILE]... SELECTOR=FILE ... writes the port it listens on into
PORTFILE and serves until killed.

A request is its first line without CR LF. A file served for that whole
line ("/menu\t$") answers it; else the file for the selector, the line up to
its first TAB, answers whatever follows the TAB (Gopher+ views, search
words). The reply is the file, sent with
sendfile(2) by a forked child, then the connection closes. An unknown
selector gets "3Not here" as a menu line.

A reply to a selector given a progress file (`progress={"/big.bin": path}`)
is sent in 1 MiB pieces, and after each the file holds how many bytes have
been handed to the socket: read_progress(path) tells whether that transfer
is still running.
"""

import os
import signal
import socket
import subprocess
import sys
import time

PIECE = 1 << 20


def _send(conn, f, size, progress):
    fd = None
    if progress is not None:
        fd = os.open(progress, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        os.pwrite(fd, b"%020d\n" % 0, 0)
    try:
        sent = 0
        while sent < size:
            n = os.sendfile(conn.fileno(), f.fileno(), sent,
                            size - sent if fd is None else min(PIECE, size - sent))
            if n <= 0:
                break
            sent += n
            if fd is not None:
                os.pwrite(fd, b"%020d\n" % sent, 0)
    finally:
        if fd is not None:
            os.close(fd)


def read_progress(progress):
    """Bytes sent so far by the last reply that records into `progress`,
    or None before one starts."""
    try:
        with open(progress, "rb") as f:
            text = f.read()
    except OSError:
        return None
    return int(text) if text.strip() else None


def _serve(listener, files, progress):
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    while True:
        conn, _ = listener.accept()
        if os.fork() == 0:
            listener.close()
            try:
                request = b""
                while b"\n" not in request and len(request) < 4096:
                    piece = conn.recv(4096)
                    if not piece:
                        break
                    request += piece
                line = request.split(b"\n")[0].rstrip(b"\r").decode("latin-1")
                selector = line.split("\t")[0]
                path = files.get(line, files.get(selector))
                if path is None:
                    conn.sendall(b"3Not here\t\terror.host\t1\r\n")
                else:
                    with open(path, "rb") as f:
                        _send(conn, f, os.fstat(f.fileno()).st_size,
                              progress.get(line, progress.get(selector)))
                conn.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            finally:
                conn.close()
                os._exit(0)
        conn.close()


class PreparedServer:
    """Runs the server in a child process; `port` is where it listens."""

    def __init__(self, files, progress=None):
        self.files = dict(files)
        self.progress = dict(progress or {})
        self.port = None
        self.process = None

    def __enter__(self):
        portfile = f"/tmp/prepared-server-{os.getpid()}-{time.monotonic_ns()}"
        args = [sys.executable, os.path.abspath(__file__), portfile]
        for selector, path in self.progress.items():
            args += ["--progress", selector, path]
        args += [f"{selector}={path}" for selector, path in self.files.items()]
        self.process = subprocess.Popen(args)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                with open(portfile) as f:
                    text = f.read()
                if text.endswith("\n"):
                    self.port = int(text)
                    break
            except OSError:
                pass
            time.sleep(0.01)
        try:
            os.unlink(portfile)
        except OSError:
            pass
        if self.port is None:
            self.process.kill()
            raise RuntimeError("prepared server did not start")
        return self

    def __exit__(self, *exc):
        self.process.kill()
        self.process.wait()


def main():
    portfile = sys.argv[1]
    files, progress = {}, {}
    args = sys.argv[2:]
    while args:
        if args[0] == "--progress":
            progress[args[1]] = args[2]
            args = args[3:]
            continue
        selector, _, path = args.pop(0).partition("=")
        files[selector] = path
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    with open(portfile + ".tmp", "w") as f:
        f.write(f"{listener.getsockname()[1]}\n")
    os.rename(portfile + ".tmp", portfile)
    _serve(listener, files, progress)


if __name__ == "__main__":
    main()
