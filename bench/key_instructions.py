#!/usr/bin/env python3
"""Instructions and bytes per typed key: the editor against nano.

Runs vs6 (in its text editor) and nano (on a new file) under callgrind on a
pseudo-terminal of 80 x 25, TERM=xterm-256color, and types the same text into
each, one key at a time: each key is sent once the answer to the one before
has come and the program has gone quiet. Each program is run twice, with a
short and a long text, so that what starting and ending cost falls out: the
instructions per key are the difference of the two runs' totals over the
difference of their keys. The bytes per key are the median of what the
terminal was sent for each key of the long run.

    bench/key_instructions.py BUILD_DIR [SHORT_KEYS LONG_KEYS]

Target: at most 1.0 times nano's instructions per key, and at most 20 bytes
a key on the terminal.
"""
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bytes import Session, make_board  # noqa: E402

TARGET_RATIO = 1.0
TARGET_BYTES = 20
QUIET = 0.05        # after the answer has begun, this long without output ends it
ANSWER_LIMIT = 20.0  # a key under callgrind may take a while
LINE = 60           # characters a line; then Enter


def shown_text(data):
    """The words of what was sent, without the escape sequences between them."""
    text = re.sub(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]", b" ", data).decode("utf-8", "replace")
    return re.sub(" +", " ", text)


def typed_text(keys):
    """keys keys of text: words of letters, Enter at the end of each line."""
    words = "the quick brown fox jumps over a lazy dog while news of the board goes out".split()
    out, line, i = [], 0, 0
    while len(out) < keys:
        if line >= LINE:
            out.append(b"\r")
            line = 0
            continue
        w = words[i % len(words)] + " "
        i += 1
        for ch in w:
            if len(out) >= keys or line >= LINE:
                break
            out.append(ch.encode())
            line += 1
    return out


def wait_for(s, text, limit=60.0):
    got = b""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([s.fd], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(s.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
            if text in shown_text(got):
                # What follows in the same picture.
                return got + answer_rest(s)
    raise RuntimeError(f"{text!r} did not come up")


def answer_rest(s):
    got = b""
    while True:
        ready, _, _ = select.select([s.fd], [], [], QUIET)
        if not ready:
            return got
        try:
            chunk = os.read(s.fd, 65536)
        except OSError:
            return got
        if not chunk:
            return got
        got += chunk


def answer(s, key):
    """Sends one key; what the terminal was sent for it."""
    os.write(s.fd, key)
    ready, _, _ = select.select([s.fd], [], [], ANSWER_LIMIT)
    if not ready:
        return b""
    try:
        first = os.read(s.fd, 65536)
    except OSError:
        return b""
    return first + answer_rest(s)


def finish(s):
    end = time.monotonic() + 60
    while time.monotonic() < end:
        pid, status = os.waitpid(s.pid, os.WNOHANG)
        if pid != 0:
            break
        ready, _, _ = select.select([s.fd], [], [], 0.2)
        if ready:
            try:
                if not os.read(s.fd, 65536):
                    pass
            except OSError:
                pass
    else:
        s.close()
    os.close(s.fd)


def total_instructions(out_file):
    with open(out_file) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError(f"no total in {out_file}")


def callgrind(out_file, argv):
    return [shutil.which("valgrind"), "-q", "--tool=callgrind", f"--callgrind-out-file={out_file}", "--dump-instr=no"] + argv


def run_vs6(build, source, keys, folder):
    board = os.path.join(folder, "board")
    os.mkdir(board)
    make_board(build, source, board)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": board,
           "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    out = os.path.join(folder, "vs6.callgrind")
    s = Session(callgrind(out, [os.path.join(build, "bin", "vs6")]), board, env)
    wait_for(s, "Press any key")
    os.write(s.fd, b" ")
    wait_for(s, "Quit to OS")
    os.write(s.fd, b"a")
    wait_for(s, "Header")
    os.write(s.fd, b"Typed\r")
    wait_for(s, "to finish")
    sent = [answer(s, k) for k in typed_text(keys)]
    os.write(s.fd, b"\x1b")
    wait_for(s, "Save")
    os.write(s.fd, b"n")
    wait_for(s, "Quit to OS")
    os.write(s.fd, b"q")
    finish(s)
    return total_instructions(out), sent


def run_nano(keys, folder):
    home = os.path.join(folder, "nano")
    os.mkdir(home)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
           "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    out = os.path.join(folder, "nano.callgrind")
    s = Session(callgrind(out, ["/usr/bin/nano", "--ignorercfiles", "typed.txt"]), home, env)
    wait_for(s, "New File")
    sent = [answer(s, k) for k in typed_text(keys)]
    os.write(s.fd, b"\x18")   # ^X: leave
    wait_for(s, "Save modified buffer")
    os.write(s.fd, b"n")
    finish(s)
    return total_instructions(out), sent


def per_key(run, short, long):
    folder = tempfile.mkdtemp(prefix="keybench.")
    try:
        a, _ = run(short, os.path.join(folder, "short"))
        b, sent = run(long, os.path.join(folder, "long"))
        return (b - a) / (long - short), statistics.median(len(x) for x in sent), sent
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def mkrun(fn, *args):
    def run(keys, folder):
        os.mkdir(folder)
        return fn(*args, keys, folder)
    return run


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    short = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    long = int(sys.argv[3]) if len(sys.argv) > 3 else 240
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    if shutil.which("valgrind") is None or not os.path.exists("/usr/bin/nano"):
        print("needs valgrind and nano (make deps)")
        return 1
    if not os.path.exists(os.path.join(build, "bin", "make_demo_news")):
        print(f"no make_demo_news in {build}/bin; build first")
        return 1
    vs6_i, vs6_b, vs6_sent = per_key(mkrun(run_vs6, build, source), short, long)
    nano_i, nano_b, _ = per_key(mkrun(run_nano), short, long)
    ratio = vs6_i / nano_i
    print(f"typed keys: {long - short} (runs of {short} and {long} keys), TERM=xterm-256color, 80 x 25")
    print(f"  instructions a key   vs6 {vs6_i:10.0f}   nano {nano_i:10.0f}   ratio {ratio:.2f}x "
          f"(target <= {TARGET_RATIO:.1f}: {'ok' if ratio <= TARGET_RATIO else 'OVER TARGET'})")
    print(f"  bytes a key (median) vs6 {vs6_b:10.0f}   nano {nano_b:10.0f}   "
          f"(target <= {TARGET_BYTES}: {'ok' if vs6_b <= TARGET_BYTES else 'OVER TARGET'})")
    if os.environ.get("VS6_BENCH_SHOW_BYTES"):
        print(f"    a key sent by vs6: {vs6_sent[len(vs6_sent) // 2]!r}")
    return 0 if ratio <= TARGET_RATIO and vs6_b <= TARGET_BYTES else 1


if __name__ == "__main__":
    sys.exit(main())
