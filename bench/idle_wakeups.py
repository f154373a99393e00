#!/usr/bin/env python3
"""How often the editor wakes while it waits for the operator.

Starts vs6 on a pseudo-terminal of 80 x 25 with a demo board, brings up one
screen, lets it stand untouched and counts the context switches of the process
over the stretch (/proc/PID/status: voluntary and involuntary), with the
processor time spent. A screen with nothing to animate should wait for a key
or a mouse report in one blocking poll; the target is at most one wake-up a
second, and none at all in the text editor.

    bench/idle_wakeups.py BUILD_DIR [SECONDS]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bytes import Session, make_board  # noqa: E402

import re
import shutil
import tempfile

# Each screen: the keys that bring it up from the start screen, and text that
# shows it is up.
SCREENS = [
    ("main menu", [b" "], "Quit to OS"),
    ("help box", [b" ", b"\x1bOP"], "The main menu"),
    ("viewer", [b" ", b"v"], "Use the arrow keys"),
    ("colour editor", [b" ", b"c", b"1\r"], "Foreground Colour"),
    ("colour picker", [b" ", b"c", b"1\r", b"f"], None),
    ("setup screen", [b" ", b"s"], "Setup Info"),
    ("text editor", [b" ", b"a", b"Idle\r"], "to finish"),
]
TARGET_PER_SECOND = {"text editor": 0.0}
DEFAULT_TARGET = 1.0


def shown_text(data):
    """The words of what was sent, without the escape sequences between them."""
    text = re.sub(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]", b" ", data).decode("utf-8", "replace")
    return re.sub(" +", " ", text)


def switches(pid):
    total = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total


def measure(build, source, keys, expect, seconds):
    folder = tempfile.mkdtemp(prefix="vs6idle.")
    try:
        make_board(build, source, folder)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
               "TERM": "xterm-256color", "LANG": "C.UTF-8"}
        s = Session([os.path.join(build, "bin", "vs6")], folder, env)
        shown = s.read_until_quiet()
        for k in keys:
            shown += s.send(k)
        if expect is not None and expect not in shown_text(shown):
            s.close()
            return None
        before, cpu = switches(s.pid), s.cpu_ns()
        time.sleep(seconds)
        woke, spent = switches(s.pid) - before, s.cpu_ns() - cpu
        s.close()
        return woke / seconds, spent / 1e6 / seconds
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    status = 0
    print(f"idle for {seconds:.0f} s each, TERM=xterm-256color")
    for name, keys, expect in SCREENS:
        r = measure(build, source, keys, expect, seconds)
        target = TARGET_PER_SECOND.get(name, DEFAULT_TARGET)
        if r is None:
            print(f"  {name:15s} did not come up")
            status = 1
            continue
        per_second, cpu_ms = r
        ok = per_second <= target
        status |= 0 if ok else 1
        print(f"  {name:15s} {per_second:7.1f} wake-ups/s  {cpu_ms:6.3f} ms CPU/s  "
              f"(target <= {target:g}/s: {'ok' if ok else 'OVER TARGET'})")
    return status


if __name__ == "__main__":
    sys.exit(main())
