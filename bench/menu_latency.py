#!/usr/bin/env python3
"""From exec to the main menu, through the title box.

Starts vs6 on a pseudo-terminal of 80 x 25 (TERM=xterm-256color) with a demo
board and timestamps what it writes: when the title box is complete on the
terminal, when the main menu is. Three ways, each run RUNS times, interleaved:

- a key typed ahead: the key is typed as soon as the program first writes to
  the terminal, so it waits when the box makes its first check; the menu
  should follow the box at once;
- no key: the box stands for its steps (15 checks 100 ms apart: 1.5 s);
- a key typed while the box stands (at a random moment 400 to 500 ms after
  it came): it ends the box at its next check, at most 100 ms later.

    bench/menu_latency.py BUILD_DIR [RUNS]

Targets: typed ahead, the menu at most 5 ms after the box; the box alone
standing at most 1515 ms; a key during the box answered within 105 ms at
worst.
"""
import os
import pty
import random
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import time
import fcntl
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bytes import make_board  # noqa: E402
from idle_wakeups import shown_text  # noqa: E402

BOX = "Press any key"
MENU = "Quit to OS"
TARGET_AHEAD_MS = 5.0
TARGET_BOX_MS = 1515.0
TARGET_DURING_MS = 105.0
LIMIT = 10.0


def run(vs6, folder, env, mode):
    """Times (ms after exec) of the box, the main menu and the key typed."""
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execve(vs6, [vs6], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    got = b""
    box = menu = typed = None
    offset = random.uniform(400, 500)
    try:
        while menu is None and time.monotonic() - start < LIMIT:
            wait = 0.2
            if mode == "during" and box is not None and typed is None:
                wait = max(0.0, (box + offset) / 1000 - (time.monotonic() - start))
            ready, _, _ = select.select([fd], [], [], wait)
            now = (time.monotonic() - start) * 1000
            if not ready:
                if mode == "during" and box is not None and typed is None and now >= box + offset:
                    os.write(fd, b" ")
                    typed = (time.monotonic() - start) * 1000
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            if mode == "ahead" and typed is None:
                os.write(fd, b" ")
                typed = now
            got += chunk
            text = shown_text(got)
            if box is None and BOX in text:
                box = now
            if box is not None and MENU in text:
                menu = now
    finally:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    if not os.read(fd, 65536):
                        break
                except OSError:
                    break
            if os.waitpid(pid, os.WNOHANG)[0] != 0:
                pid = 0
                break
        if pid:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        os.close(fd)
    if box is None or menu is None:
        raise RuntimeError(f"{mode}: the {'box' if box is None else 'menu'} never came")
    return box, menu, typed


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    vs6 = os.path.join(build, "bin", "vs6")
    if not os.path.exists(os.path.join(build, "bin", "make_demo_news")):
        print(f"no make_demo_news in {build}/bin; build first")
        return 1
    folder = tempfile.mkdtemp(prefix="vs6menu.")
    try:
        make_board(build, source, folder)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
               "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        ahead, alone, during = [], [], []
        for _ in range(runs):
            ahead.append(run(vs6, folder, env, "ahead"))
            alone.append(run(vs6, folder, env, "alone"))
            during.append(run(vs6, folder, env, "during"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    med = statistics.median
    box_ms = med(b for b, _, _ in ahead)
    menu_ms = med(m for _, m, _ in ahead)
    after_box = med(m - b for b, m, _ in ahead)
    stands = med(m - b for b, m, _ in alone)
    answer = med(m - t for _, m, t in during)
    worst_answer = max(m - t for _, m, t in during)

    def verdict(v, t):
        return "ok" if v <= t else "OVER TARGET"

    print(f"exec to the title box and on to the main menu, medians of {runs} runs, TERM=xterm-256color")
    print(f"  key typed ahead: box after {box_ms:7.1f} ms, menu after {menu_ms:7.1f} ms, "
          f"menu - box {after_box:6.1f} ms (target <= {TARGET_AHEAD_MS:.0f}: {verdict(after_box, TARGET_AHEAD_MS)})")
    print(f"  no key:          the box stands {stands:7.1f} ms "
          f"(target <= {TARGET_BOX_MS:.0f}: {verdict(stands, TARGET_BOX_MS)})")
    print(f"  key while the box stands: menu {answer:6.1f} ms after it (worst {worst_answer:.1f}) "
          f"(target: worst <= {TARGET_DURING_MS:.0f}: {verdict(worst_answer, TARGET_DURING_MS)})")
    ok = after_box <= TARGET_AHEAD_MS and stands <= TARGET_BOX_MS and worst_answer <= TARGET_DURING_MS
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
