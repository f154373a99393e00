#!/usr/bin/env python3
"""What the editor sends to a real terminal, and what it costs while idle.

Runs vs6 on a pseudo-terminal of 80 x 25 with a demo board and counts the
bytes written to the terminal for: the first picture (the start screen, drawn
on a blank terminal), the main menu drawn after it, one page change in the
viewer, one key in the idle main menu (a letter that is no button), and a
character typed in the text editor (the median of five in a row, and the most
of them: the first also sets the text's colours); how
long a lone Esc takes to be answered (it closes the help); then the processor
time of five idle seconds in the main menu.

    bench/terminal_bytes.py BUILD_DIR [TERM ...]

Targets: main menu under 6 KB, a page change under 3 KB, a typed character at
most 20 bytes (the median) and never more than 36 on terminals of 256
colours, an idle second under 10 ms of
processor time, Esc answered within 50 ms. Each TERM given (default: xterm-256color, screen,
xterm) is measured in turn.
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET = 0.3        # the picture is complete when nothing came for this long
IDLE_SECONDS = 5.0
TARGETS = {"menu": 6 * 1024, "page": 3 * 1024, "idle_ms": 10.0, "esc_ms": 50.0, "typed": 20, "typed_most": 36}


class Session:
    def __init__(self, argv, cwd, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def read_until_quiet(self, limit=5.0):
        """Everything the program writes until it has been quiet a while."""
        got = b""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            ready, _, _ = select.select([self.fd], [], [], QUIET)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        return got

    def send(self, data):
        os.write(self.fd, data)
        return self.read_until_quiet()

    def answer_time(self, data, limit=2.0):
        """Seconds from sending data to the first byte of the answer."""
        start = time.monotonic()
        os.write(self.fd, data)
        ready, _, _ = select.select([self.fd], [], [], limit)
        answered = time.monotonic() - start
        self.read_until_quiet()
        return answered if ready else None

    def cpu_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.read_until_quiet(1.0)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def make_board(build, source, folder):
    shutil.copy(os.path.join(build, "share", "config.dat"), folder)
    shutil.copy(os.path.join(source, "data", "vs6.hlp"), folder)
    subprocess.run([os.path.join(build, "bin", "make_demo_news"),
                    os.path.join(source, "data", "demo_news.txt"),
                    os.path.join(folder, "vs6.dat")], check=True)


def measure(build, source, term):
    folder = tempfile.mkdtemp(prefix="vs6bytes.")
    try:
        make_board(build, source, folder)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
               "TERM": term, "LANG": "C.UTF-8"}
        s = Session([os.path.join(build, "bin", "vs6")], folder, env)
        result = {}
        result["start"] = len(s.read_until_quiet())
        result["menu"] = len(s.send(b" "))
        s.send(b"v")                         # the viewer, item 1
        result["page"] = len(s.send(b"\x1b[C"))  # Right: item 2
        s.send(b"q")                         # back to the main menu
        result["key"] = len(s.send(b"x"))    # no button has that letter
        s.send(b"\x1bOP")                    # F1: the main menu's help
        result["esc_ms"] = (s.answer_time(b"\x1b") or float("inf")) * 1000  # Esc closes it
        before = s.cpu_ns()
        time.sleep(IDLE_SECONDS)
        result["idle_ms"] = (s.cpu_ns() - before) / 1e6 / IDLE_SECONDS
        s.send(b"a")                         # add an item: the header, then the text
        s.send(b"Header\r")
        typed = [s.send(c) for c in (b"t", b"y", b"p", b"e", b"d")]
        result["typed"] = sorted(len(t) for t in typed)[len(typed) // 2]
        result["typed_most"] = max(len(t) for t in typed)
        result["typed_bytes"] = typed[-1]
        s.send(b"\x1b")
        s.send(b"n")
        s.close()
        return result
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def verdict(value, target):
    return "ok" if value < target else "OVER TARGET"


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    terms = sys.argv[2:] or ["xterm-256color", "screen", "xterm"]
    if not os.path.exists(os.path.join(build, "bin", "make_demo_news")):
        print(f"no make_demo_news in {build}/bin; build first")
        return 1
    status = 0
    for term in terms:
        r = measure(build, source, term)
        print(f"TERM={term}")
        print(f"  start screen on a blank terminal   {r['start']:6d} bytes")
        print(f"  main menu after it                 {r['menu']:6d} bytes  "
              f"(target < {TARGETS['menu']}: {verdict(r['menu'], TARGETS['menu'])})")
        print(f"  viewer page change                 {r['page']:6d} bytes  "
              f"(target < {TARGETS['page']}: {verdict(r['page'], TARGETS['page'])})")
        print(f"  a key that changes nothing         {r['key']:6d} bytes")
        typed_line = (f"  a character typed in the editor    {r['typed']:6d} bytes (median of 5; "
                      f"at most {r['typed_most']})")
        if "256" in term:
            ok = r["typed"] <= TARGETS["typed"] and r["typed_most"] <= TARGETS["typed_most"]
            typed_line += (f"  (target <= {TARGETS['typed']}, at most {TARGETS['typed_most']}: "
                           f"{'ok' if ok else 'OVER TARGET'})")
            if not ok:
                status = 1
        print(typed_line)
        if os.environ.get("VS6_BENCH_SHOW_BYTES"):
            print(f"    last one sent: {r['typed_bytes']!r}")
        print(f"  Esc answered after                 {r['esc_ms']:6.1f} ms  "
              f"(target < {TARGETS['esc_ms']:.0f}: {verdict(r['esc_ms'], TARGETS['esc_ms'])})")
        print(f"  idle main menu                     {r['idle_ms']:6.2f} ms of CPU a second  "
              f"(target < {TARGETS['idle_ms']:.0f}: {verdict(r['idle_ms'], TARGETS['idle_ms'])})")
        if (r["menu"] >= TARGETS["menu"] or r["page"] >= TARGETS["page"]
                or r["idle_ms"] >= TARGETS["idle_ms"] or r["esc_ms"] >= TARGETS["esc_ms"]):
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
