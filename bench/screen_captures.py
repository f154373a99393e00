#!/usr/bin/env python3
"""Every screen of a tour of the editor as tmux shows it, for two builds.

Runs vs6 in tmux (80 x 25) through a tour of its screens (start screen, main
menu, help, viewer pages, setup, colour editor and picker, deletion and edit
choosers, the text editor of a new and of an existing item, the save
question, the notice of a terminal too small and the screen after it grows
back, the shell after the end) on several terminal types and locales, and
takes at each step tmux's capture of the text (capture-pane -p), of the text
with its colours and attributes (capture-pane -p -e) and the cursor (place and
whether it shows). With two builds it compares them step by step: the text
captures must be byte-identical, and so must the colour captures once the text
colour of blank cells is left out (a blank shows no text colour; a run of
blanks that a terminal erases rather than writes has the terminal's own).

    bench/screen_captures.py BUILD_DIR OUT_DIR           # the captures of one build
    bench/screen_captures.py BEFORE_BUILD AFTER_BUILD    # both, compared

Exit status 1 when the builds differ anywhere.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TERMS = [("xterm-256color", "C.UTF-8"), ("xterm", "C.UTF-8"), ("screen", "C.UTF-8"), ("linux", "C.UTF-8"),
         ("xterm-16color", "C.UTF-8"), ("xterm-direct", "C.UTF-8"), ("xterm-256color", "C")]

EIGHT_OR_SIXTEEN = {"xterm", "screen", "linux", "xterm-16color"}

# (name, keys to send (tmux send-keys words; "text:..." sends literally), text the step waits for)
TOUR = [
    ("start", [], "Press any key"),
    ("main-menu", ["Space"], "Quit to OS"),
    ("help", ["F1"], None),
    ("help-closed", ["Escape"], "Quit to OS"),
    ("viewer-1", ["v"], "Use the arrow keys"),
    ("viewer-2", ["Right"], None),
    ("viewer-last", ["End"], None),
    ("viewer-closed", ["q"], "Quit to OS"),
    ("setup", ["s"], "Setup Info"),
    ("setup-closed", ["q"], "Quit to OS"),
    ("colour-chooser", ["c"], "Choose the news item"),
    ("colour-editor", ["text:1", "Enter"], "Foreground Colour"),
    ("colour-picker", ["h"], "Pick a colour"),
    ("colour-picked", ["Right", "Enter"], None),
    ("colour-closed", ["q"], "Quit to OS"),
    ("delete-chooser", ["d"], "Choose the news item"),
    ("delete-closed", ["text:0", "Enter"], "Quit to OS"),
    ("edit-chooser", ["e"], "Choose the news item"),
    ("edit-header", ["text:2", "Enter"], "Edit the Header"),
    ("edit-text", ["Enter"], None),
    ("edit-typed", ["Home", "text:Changed "], None),
    ("edit-save-question", ["Escape"], "Save this"),
    ("edit-not-saved", ["n"], None),
    ("add-header", ["a"], "header"),
    ("add-text", ["text:A tour of the screens", "Enter"], "text of the news item"),
    ("add-typed", ["text:One line typed, then another.", "Enter", "text:  Centred?  "], None),
    ("add-insert", ["Insert", "Home", "text:>> "], None),
    ("add-save-question", ["Escape"], "Save this"),
    ("add-saved", ["y"], "Quit to OS"),
    ("too-small", ["resize:70x20"], "too small"),
    ("grown-back", ["resize:80x25"], "Quit to OS"),
    ("after-quit", ["q"], "shell after vs6"),
]


def tmux(sock, *args, check=True):
    return subprocess.run(["tmux", "-L", sock, *args], capture_output=True, text=True, check=check).stdout


def make_board(build, source, folder):
    shutil.copy(os.path.join(build, "share", "config.dat"), folder)
    shutil.copy(os.path.join(source, "data", "vs6.hlp"), folder)
    subprocess.run([os.path.join(build, "bin", "make_demo_news"), os.path.join(source, "data", "demo_news.txt"),
                    os.path.join(folder, "vs6.dat")], check=True)


def capture(sock):
    plain = tmux(sock, "capture-pane", "-p", "-t", "s")
    colour = tmux(sock, "capture-pane", "-p", "-e", "-t", "s")
    cursor = tmux(sock, "display", "-p", "-t", "s", "#{cursor_x},#{cursor_y} #{cursor_flag}").strip()
    return plain, colour, cursor


def settle(sock, expect, limit=15.0):
    end = time.monotonic() + limit
    last, since = None, time.monotonic()
    while time.monotonic() < end:
        now = capture(sock)
        if expect is None or expect in now[0]:
            if now == last:
                if time.monotonic() - since >= 0.4:
                    return now
            else:
                last, since = now, time.monotonic()
        time.sleep(0.05)
    raise RuntimeError(f"the screen did not settle{'' if expect is None else ' on ' + repr(expect)}:\n"
                       + capture(sock)[0])


# Terminals of 16 colours and of direct colour, made here where the system's
# terminal database lacks them (they build on xterm's description).
EXTRA_TERMINFO = r"""
xterm-16color|xterm with 16 colours,
	colors#16, pairs#256,
	setab=\E[%?%p1%{8}%<%t%p1%{40}%+%e%p1%{92}%+%;%dm,
	setaf=\E[%?%p1%{8}%<%t%p1%{30}%+%e%p1%{82}%+%;%dm,
	use=xterm,
xterm-direct|xterm with direct colour,
	RGB, colors#0x1000000, pairs#0x10000,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	use=xterm,
"""


def private_terminfo(folder):
    src = os.path.join(folder, "extra.src")
    with open(src, "w") as f:
        f.write(EXTRA_TERMINFO)
    out = os.path.join(folder, "terminfo")
    os.makedirs(out, exist_ok=True)
    if subprocess.run(["tic", "-x", "-o", out, src], capture_output=True).returncode != 0:
        return None
    return out


def tour(build, source, term, lang, sock, terminfo=None):
    work = tempfile.mkdtemp(prefix="vs6tour.")
    try:
        make_board(build, source, work)
        run = os.path.join(work, "run.sh")
        with open(run, "w") as f:
            extra = f"TERMINFO='{terminfo}' " if terminfo else ""
            f.write(f"cd '{work}'\nenv {extra}TERM={term} LANG={lang} '{build}/bin/vs6'\n"
                    "echo \"shell after vs6 $?\"\nsleep 60\n")
        tmux(sock, "kill-server", check=False)
        tmux(sock, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "s",
             f"bash --norc --noprofile '{run}'")
        tmux(sock, "set", "-s", "escape-time", "0")
        shots = []
        for name, keys, expect in TOUR:
            for k in keys:
                if k.startswith("text:"):
                    tmux(sock, "send-keys", "-t", "s", "-l", "--", k[5:])
                elif k.startswith("resize:"):
                    w, h = k[7:].split("x")
                    tmux(sock, "resize-window", "-t", "s", "-x", w, "-y", h)
                else:
                    if k == "Escape":
                        time.sleep(0.15)
                    tmux(sock, "send-keys", "-t", "s", k)
                    if k == "Escape":
                        time.sleep(0.15)
            shots.append((name, settle(sock, expect)))
        return shots
    finally:
        tmux(sock, "kill-server", check=False)
        shutil.rmtree(work, ignore_errors=True)


SGR = re.compile(r"\x1b\[([0-9;:]*)m")
BLANK = ("blank",)


def cells(colour_capture, eight_or_sixteen):
    """The capture as rows of cells as they show: (character, background,
    attributes, text colour). The text colour and boldness of a blank do not
    show and are left out, nor does the line-drawing set outside _ to ~; where the terminal's own colours stand for light
    grey on black (eight and sixteen colours, as curses takes them), they are
    that. tmux leaves out the cleared cells at a row's end: the rows are made
    whole with blanks that match any blank."""
    out = []
    fg = bg = None
    attrs = set()
    for line in colour_capture.split("\n")[:25]:
        row = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                params = m.group(1).replace(":", ";").split(";")
                i = 0
                while i < len(params):
                    p = int(params[i]) if params[i] else 0
                    if p == 0:
                        fg = bg = None
                        attrs = set()
                    elif p in (38, 48):
                        if i + 1 < len(params) and params[i + 1] == "5":
                            v = ("p", params[i + 2])
                            i += 2
                        else:
                            v = ("rgb", tuple(params[i + 2:i + 5]))
                            i += 4
                        if p == 38:
                            fg = v
                        else:
                            bg = v
                    elif 30 <= p <= 37 or 90 <= p <= 97:
                        fg = ("p", str(p - 30 if p < 90 else p - 82))
                    elif 40 <= p <= 47 or 100 <= p <= 107:
                        bg = ("p", str(p - 40 if p < 100 else p - 92))
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    elif p in (22, 23, 24, 25, 27, 28, 29):
                        attrs.discard(p - 20)
                    else:
                        attrs.add(p)
                    i += 1
                pos = m.end()
                continue
            ch = line[pos]
            pos += 1
            if ch == "\x1b":
                continue
            # Shift out and in: the line-drawing set on and off.
            if ch in "\x0e\x0f":
                if ch == "\x0e":
                    attrs.add("acs")
                else:
                    attrs.discard("acs")
                continue
            f, b = fg, bg
            if eight_or_sixteen:
                f = f if f is not None else ("p", "7")
                b = b if b is not None else ("p", "0")
            a = set(attrs)
            # The line-drawing set shows other glyphs only for _ to ~.
            if not "_" <= ch <= "~":
                a.discard("acs")
            if ch == " " and 7 not in a:
                f = None
                a.discard(1)
            row.append((ch, b, tuple(sorted(a, key=str)), f))
        row += [BLANK] * (80 - len(row))
        out.append(row)
    return out


def same_cells(a, b):
    for ra, rb in zip(a, b):
        for ca, cb in zip(ra, rb):
            if ca == cb:
                continue
            if ca is BLANK and cb[0] == " " or cb is BLANK and ca[0] == " ":
                continue
            return False
    return len(a) == len(b)


def same_cursor(a, b):
    """Where a hidden cursor stands does not show."""
    (pa, fa), (pb, fb) = a.split(), b.split()
    return fa == fb and (fa == "0" or pa == pb)


def compare(before, after, eight_or_sixteen):
    for (name, b), (_, a) in zip(before, after):
        notes = []
        if b[0] != a[0]:
            notes.append("text")
        if b[1] != a[1]:
            if same_cells(cells(b[1], eight_or_sixteen), cells(a[1], eight_or_sixteen)):
                notes.append("(colour capture: only in what does not show)")
            else:
                notes.append("colours")
        if b[2] != a[2]:
            notes.append(f"{'' if same_cursor(b[2], a[2]) else ''}cursor {b[2]} -> {a[2]}")
            if same_cursor(b[2], a[2]):
                notes[-1] = f"(hidden cursor {b[2]} -> {a[2]})"
        real = [n for n in notes if not n.startswith("(")]
        yield name, notes, not real


def have_terminfo(term, terminfo=None):
    env = dict(os.environ, TERMINFO=terminfo) if terminfo else None
    return subprocess.run(["infocmp", term], capture_output=True, env=env).returncode == 0


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    first = os.path.abspath(sys.argv[1])
    second = os.path.abspath(sys.argv[2])
    sock = f"vs6captures{os.getpid()}"
    scratch = tempfile.mkdtemp(prefix="vs6terminfo.")
    extra = private_terminfo(scratch)
    terms = []
    for t, l in TERMS:
        if have_terminfo(t):
            terms.append((t, l, None))
        elif extra and have_terminfo(t, extra):
            terms.append((t, l, extra))
    try:
        return run(first, second, source, sock, terms)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def run(first, second, source, sock, terms):
    if not os.path.exists(os.path.join(second, "bin", "vs6")):
        os.makedirs(second, exist_ok=True)
        for term, lang, terminfo in terms:
            for name, (plain, colour, cursor) in tour(first, source, term, lang, sock, terminfo):
                base = os.path.join(second, f"{term}.{lang}.{name}")
                with open(base + ".txt", "w") as f:
                    f.write(plain)
                with open(base + ".colour", "w") as f:
                    f.write(colour)
                with open(base + ".cursor", "w") as f:
                    f.write(cursor + "\n")
        print(f"captures of {len(terms)} terminals x {len(TOUR)} screens in {second}")
        return 0
    status = 0
    for term, lang, terminfo in terms:
        before = tour(first, source, term, lang, sock, terminfo)
        after = tour(second, source, term, lang, sock, terminfo)
        same = identical = 0
        for name, notes, ok in compare(before, after, term in EIGHT_OR_SIXTEEN):
            if not notes:
                identical += 1
            if ok:
                same += 1
            else:
                status = 1
            if notes:
                print(f"  TERM={term} LANG={lang} {name}: {', '.join(notes)}")
        print(f"TERM={term} LANG={lang}: {len(TOUR)} screens, {identical} byte-identical in every capture, "
              f"{same} identical in all that shows")
    return status


if __name__ == "__main__":
    sys.exit(main())
