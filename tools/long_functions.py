#!/usr/bin/env python3
"""Lists the C++ functions whose body runs over a number of lines.

A function's length counts the lines from its opening brace to its closing one, both
included; a lambda or a local class counts as part of the function around it.

  python3 tools/long_functions.py [--limit N] FOLDER...          "LINES FILE:LINE NAME", longest first
  python3 tools/long_functions.py --check [--limit N] FOLDER...  quiet; exit 1 and name the long ones
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
# The text before a brace that opens a function: a name, its parameters, then qualifiers.
HEAD = re.compile(r"([A-Za-z_~][\w:~<>]*(?:operator\S+)?)\s*\([^;{}]*\)"
                  r"\s*(?:const|noexcept|override|final|->\s*[\w:<>,\s*&]+|\s)*$", re.S)
NOT_NAMES = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof"}


def blank(text):
    """The text with comments, strings and character literals blanked, newlines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif (raw := re.match(r'R"([^(\s]*)\(', text[i:i + 20])) is not None:
            end = ")" + raw.group(1) + '"'
            j = text.find(end, i)
            j = n if j < 0 else j + len(end)
        elif text[i] in "\"'" and not (text[i] == "'" and i > 0 and text[i - 1].isalnum()):
            # A quote after a digit is a digit separator, not a character literal.
            j = i + 1
            while j < n and text[j] != text[i] and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
        else:
            out.append(text[i])
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", text[i:j]))
        i = j
    return "".join(out)


def functions(path):
    """(name, first line, last line) of each outermost function body in the file."""
    text = blank(path.read_text(encoding="utf-8", errors="replace"))
    open_braces = []  # (line, name) for each brace still open; name is None for a non-function
    line, head_start = 1, 0
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c == "{":
            name = None
            if not any(named for _, named in open_braces):
                match = HEAD.search(text[head_start:i])
                if match and match.group(1).split("::")[-1] not in NOT_NAMES:
                    name = match.group(1)
            open_braces.append((line, name))
            head_start = i + 1
        elif c == "}":
            if open_braces:
                first, name = open_braces.pop()
                if name:
                    yield name, first, line
            head_start = i + 1
        elif c == ";":
            head_start = i + 1


def long_functions(folders, limit):
    rows = []
    for folder in folders:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in SUFFIXES:
                continue
            for name, first, last in functions(path):
                if last - first + 1 > limit:
                    rows.append((last - first + 1, f"{path.relative_to(ROOT)}:{first}", name))
    return sorted(rows, key=lambda row: (-row[0], row[1]))


def main(argv):
    check = "--check" in argv
    argv = [a for a in argv if a != "--check"]
    limit = 100
    if argv[:1] == ["--limit"]:
        if len(argv) < 2 or not argv[1].isdigit():
            print("long_functions: --limit takes a whole number of lines", file=sys.stderr)
            return 2
        limit = int(argv[1])
        argv = argv[2:]
    if not argv:
        print("usage: long_functions.py [--check] [--limit N] FOLDER...", file=sys.stderr)
        return 2
    for folder in argv:
        if not (ROOT / folder).is_dir():
            print(f"long_functions: {folder}: no such folder", file=sys.stderr)
            return 2
    rows = long_functions(argv, limit)
    for length, where, name in rows:
        print(f"{length:5d}  {where}  {name}")
    if check and rows:
        print(f"long_functions: {len(rows)} function(s) over {limit} lines", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
