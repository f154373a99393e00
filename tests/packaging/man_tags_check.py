"""Every .TP tag of a manual page renders whole on one line.

A tag that is longer than the page's indent is set on a line of its own; one
broken across lines (a synopsis cut off, the rest run into the body) is what
the check catches. Reads the page source and its rendering
(mandoc -T ascii, or man), both as given on the command line:

    man_tags_check.py <page source> <rendered text>
"""
import re
import sys

FONT_MACROS = {".B", ".I", ".R", ".BR", ".RB", ".BI", ".IB", ".IR", ".RI"}


def words(args):
    out, cur, quoted = [], "", False
    for ch in args:
        if ch == '"':
            quoted = not quoted
        elif ch == " " and not quoted:
            if cur:
                out.append(cur)
            cur = ""
        else:
            cur += ch
    if cur:
        out.append(cur)
    return out


def plain(text):
    text = re.sub(r"\\f[BIRP]|\\f\(..|\\&|\\c", "", text)
    text = text.replace("\\-", "-").replace("\\e", "\\").replace("\\(mu", "x")
    return text


def tag_text(line):
    if not line.startswith("."):
        return plain(line)
    macro, _, args = line.partition(" ")
    if macro not in FONT_MACROS:
        return None
    parts = words(args)
    # .B and .I join their words with spaces, the alternating macros without.
    return plain((" " if macro in {".B", ".I", ".R"} else "").join(parts))


def main():
    source = open(sys.argv[1], encoding="utf-8").read().splitlines()
    rendered = open(sys.argv[2], encoding="utf-8").read()
    lines = [re.sub(r".\x08", "", l) for l in rendered.splitlines()]
    lines = [re.sub(r"\s+", " ", l.strip()) for l in lines]
    bad = 0
    for i, line in enumerate(source):
        if line.strip() != ".TP" or i + 1 >= len(source):
            continue
        tag = tag_text(source[i + 1])
        # A tag continued with \c on the next line is not checked.
        if tag is None or source[i + 1].endswith("\\c"):
            continue
        tag = re.sub(r"\s+", " ", tag.strip())
        # A synopsis cut off on its source line ("add [--header", the rest on
        # the next line, which the body takes) leaves its brackets open.
        if tag.count("[") != tag.count("]"):
            print(f"{sys.argv[1]}:{i + 2}: the tag \"{tag}\" is cut off: its brackets do not close")
            bad = 1
        elif not any(l.startswith(tag) for l in lines):
            print(f"{sys.argv[1]}:{i + 2}: the tag \"{tag}\" does not render on one line")
            bad = 1
    return bad


sys.exit(main())
