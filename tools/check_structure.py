#!/usr/bin/env python3
"""Counts what CONTRIBUTING.md asks of the code's structure, and changes nothing.

    tools/check_structure.py [FOLDER...]   (default: every library folder)
    tools/check_structure.py --docs        the source files docs/architecture.md does not name

For each folder it names
  - a source file that others may call but that has no header of its own
    (foo.cpp without foo.h; the programs' *_main.cpp need none),
  - a function that a header declares but that its own .cpp never defines,
  - an include of a folder that is not below this one (BELOW: the libraries
    it builds on, as CMakeLists.txt links them),
  - includes that run in a circle (foo includes bar, which includes foo back),
    a header and its .cpp counted as one.
Exits 0 when it names nothing, 1 otherwise. The declarations are found by
pattern, not by a compiler: a name it reports is worth a look, not proof.

With --docs it names each .cpp and .h of the code (the library folders, the
programs' data makers, tools/ and bench/; not tests/) that docs/architecture.md
does not name in code (between backticks). A file is named by its path from the
top (`platform/terminal/glyphs.cpp`), or by its name or its name without the
ending (`glyphs.cpp`, `glyphs`) where no other folder has a file of that name; a
header and its .cpp are named together.
"""
import os
import re
import subprocess
import sys

FOLDERS = ["platform", "platform/console", "platform/terminal", "common", "layout", "toolkit", "editor",
           "editor/screens", "history", "converter", "scripting"]
# The folders each folder may include besides its own: those below it. The
# system half of platform/ includes nothing of the console above it; the
# editor's screens include none of its flows. A program's *_main.cpp may also
# include the terminal backend, which only vs6 links.
MACHINE = ["platform", "platform/console"]
BELOW = {
    "platform": [],
    "platform/console": ["platform"],
    "platform/terminal": MACHINE,
    "common": MACHINE,
    "layout": MACHINE + ["common"],
    "toolkit": MACHINE + ["common", "layout"],
    "editor/screens": MACHINE + ["common", "layout", "toolkit"],
    "editor": MACHINE + ["common", "layout", "toolkit", "editor/screens"],
    "history": MACHINE + ["common"],
    "converter": MACHINE + ["common"],
    "scripting": MACHINE + ["common", "layout"],
}
MAIN_MAY_INCLUDE = ["platform/terminal"]
# The code the architecture notes must name: the libraries and everything else
# built from the tree but the tests.
CODE_FOLDERS = FOLDERS + ["data", "tools", "tools/screens", "bench"]
ARCHITECTURE = "docs/architecture.md"

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
# A function declared at namespace scope: a return type, a name, its
# parameters, a semicolon; not a call, a using, an inline or constexpr one.
DECLARATION = re.compile(
    r'^(?!\s*(?:return|using|inline|constexpr|static|friend|template|typedef|//|#))'
    r'[ \t]*[\w:<>,*& ]+?\b(\w+)\((?:[^;{}()]|\([^()]*\))*\)\s*(?:const\s*)?;', re.M)


def tracked(folder):
    out = subprocess.run(["git", "ls-files", "--", folder], capture_output=True, text=True, check=True).stdout
    return [f for f in out.split() if os.path.dirname(f) == folder and f.endswith((".cpp", ".h"))]


def unnamed_in_docs():
    """The code files that ARCHITECTURE does not name."""
    with open(ARCHITECTURE, encoding="utf-8") as doc:
        text = doc.read()
    code = re.findall(r"```.*?```", text, re.S)
    code += re.findall(r"`([^`\n]+)`", re.sub(r"```.*?```", "", text, flags=re.S))
    words = set()
    for span in code:
        words.update(w.rstrip(".,;:") for w in re.findall(r"[\w./-]+", span))
    files = [f for folder in CODE_FOLDERS for f in tracked(folder)]
    folders_of = {}
    for f in files:
        folders_of.setdefault(os.path.basename(f).rsplit(".", 1)[0], set()).add(os.path.dirname(f))
    missing = []
    for f in files:
        unit = f.rsplit(".", 1)[0]
        stem = os.path.basename(unit)
        names = {unit, unit + ".h", unit + ".cpp"}
        if len(folders_of[stem]) == 1:
            names |= {stem, stem + ".h", stem + ".cpp"}
        if not names & words:
            missing.append(f)
    return missing


def check_docs():
    missing = unnamed_in_docs()
    for f in missing:
        print(f"{f}: not named in {ARCHITECTURE}")
    print(f"check_structure: {len(missing)} source files not named in {ARCHITECTURE}")
    return 1 if missing else 0


def main(folders):
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True).stdout.strip()
    os.chdir(root)
    if folders == ["--docs"]:
        return check_docs()
    findings = []
    units = {}  # "folder/name" -> the units it includes
    for folder in folders:
        files = tracked(folder)
        for f in files:
            unit = f.rsplit(".", 1)[0]
            with open(f, encoding="utf-8", errors="replace") as text:
                included = INCLUDE.findall(text.read())
            includes = {i.rsplit(".", 1)[0] for i in included}
            units.setdefault(unit, set()).update(includes - {unit})
            allowed = BELOW.get(folder, []) + (MAIN_MAY_INCLUDE if f.endswith("_main.cpp") else [])
            for i in included:
                there = os.path.dirname(i)
                if there != folder and there in BELOW and there not in allowed:
                    findings.append(f"{f}: includes {i}, which is not below {folder}/")
        for f in files:
            if f.endswith(".cpp") and not f.endswith("_main.cpp") and f[:-4] + ".h" not in files:
                findings.append(f"{f}: no header of its own")
            if f.endswith(".h") and f[:-2] + ".cpp" in files:
                with open(f, encoding="utf-8") as h, open(f[:-2] + ".cpp", encoding="utf-8") as c:
                    header, source = h.read(), c.read()
                for name in DECLARATION.findall(header):
                    if name != "operator" and not re.search(r"\b" + name + r"\s*\(", source):
                        findings.append(f"{f}: declares {name}, which {f[:-2]}.cpp does not define")

    # Circles of includes among the units looked at.
    state, stack = {}, []

    def visit(unit):
        state[unit] = "open"
        stack.append(unit)
        for other in sorted(units[unit]):
            if other not in units:
                continue
            if state.get(other) == "open":
                findings.append("includes in a circle: " + " -> ".join(stack[stack.index(other):] + [other]))
            elif other not in state:
                visit(other)
        stack.pop()
        state[unit] = "done"

    for unit in sorted(units):
        if unit not in state:
            visit(unit)

    for line in findings:
        print(line)
    print(f"check_structure: {len(findings)} found in {', '.join(folders)}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or FOLDERS))
