#!/usr/bin/env python3
"""Prints which engine modules include which, and checks the layering.

A module is a folder right under engine/ (base, scene, time, ...); every backend under
engine/backends/ counts as the one module "backends". Files at engine/'s top (the
registration of every module) sit above the modules but below the backends. The rules it checks:
  - no two modules include each other, directly or around a longer circle;
  - nothing in engine/ includes game/ or app/;
  - the backends are the top layer: nothing else in engine/ includes them;
  - a module named in BELOW never includes the one it sits below;
  - no member of a class is defined outside the module whose header declares the class: a
    definition is a link no include shows (the class's module needs the other to link).

  python3 tools/module_graph.py            print "module -> module (N includes)" lines
  python3 tools/module_graph.py --check    the same check, quiet; exit 1 and name the faults
  --root DIR                               read DIR/engine instead of this repository's
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TOP = "(engine)"
BACKENDS = "backends"
# Pairs the circle rule alone would let go either way: (lower, upper).
BELOW = [("mesh", "render")]

# A class or struct with a body (not a forward declaration), and its name.
CLASS = re.compile(r"\b(?:class|struct)\s+(?:alignas\s*\([^)]*\)\s*)?(\w+)(?:\s+final)?\s*(?=[:{])")
# A qualified function name at namespace scope (the house style does not indent there):
# "Result<int> Foo::Bar(", "Foo::~Foo(", "bool Foo::operator==(".
QUALIFIED = re.compile(r"^(?![ \t#/])[^;{}()\n]*?\b(\w+)::(~?\w+|operator\s*[^\s(]+)\s*\(", re.MULTILINE)
# What may stand between a definition's parameter list and its body.
AFTER_PARAMETERS = re.compile(r"\s*(?:const|noexcept|override|final|&|&&|->\s*[^{;]+?|\s)*\s*([{:;=])")


def module_of(path, engine):
    parts = path.relative_to(engine).parts
    return parts[0] if len(parts) > 1 else TOP


def engine_files(engine):
    return [p for p in sorted(engine.rglob("*")) if p.suffix in (".h", ".cpp") and p.is_file()]


def read_source(path):
    # A stray byte must not stop the check; it cannot be part of a name the rules look at.
    return path.read_text(encoding="utf-8", errors="replace")


def without_comments(text):
    """The text with comments and string literals blanked, lines kept."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
    return pattern.sub(lambda m: "\n" * m.group(0).count("\n") if m.group(0)[0] == "/" else '""', text)


def read_edges(root):
    """{(from, to): count} between modules, and the faults of single include lines."""
    engine = root / "engine"
    edges, faults = {}, []
    for path in engine_files(engine):
        source = module_of(path, engine)
        shown = path.relative_to(root)
        for target in INCLUDE.findall(read_source(path)):
            head = target.split("/")
            if head[0] in ("game", "app"):
                faults.append(f"engine reaches outside itself: {shown} includes {target}")
            if head[0] != "engine" or len(head) < 3:
                continue
            if head[1] == source:
                continue
            edges[(source, head[1])] = edges.get((source, head[1]), 0) + 1
            if head[1] == BACKENDS:
                faults.append(f"only backends include backends: {shown} includes {target}")
            for lower, upper in BELOW:
                if source == lower and head[1] == upper:
                    faults.append(f"{lower} sits below {upper}: {shown} includes {target}")
    return edges, faults


def closing_paren(text, start):
    """Index just past the parenthesis that closes the one at `start`, or -1."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i + 1
    return -1


def stray_definitions(root):
    """Members defined in a module other than the one whose header declares their class."""
    engine = root / "engine"
    texts = {path: without_comments(read_source(path)) for path in engine_files(engine)}
    declared = {}  # class name -> {module: header}
    for path, text in texts.items():
        if path.suffix == ".h":
            for name in CLASS.findall(text):
                declared.setdefault(name, {}).setdefault(module_of(path, engine), path.relative_to(root))
    faults = []
    for path, text in texts.items():
        module = module_of(path, engine)
        local = set(CLASS.findall(text))
        for match in QUALIFIED.finditer(text):
            owner, member = match.group(1), match.group(2)
            homes = declared.get(owner, {})
            if not homes or module in homes or owner in local:
                continue
            end = closing_paren(text, match.end() - 1)
            after = AFTER_PARAMETERS.match(text, end) if end > 0 else None
            if after is None or after.group(1) not in "{:":
                continue  # a call or a declaration, not a body
            line = text.count("\n", 0, match.start(1)) + 1
            home, header = sorted(homes.items())[0]
            faults.append(f"{owner}::{member} is defined in {path.relative_to(root)}:{line}, outside {home}, "
                          f"whose {header} declares {owner}: a link from {home} to {module} no include shows")
    return faults


def circles(edges):
    """Strongly connected groups of more than one module (Tarjan's algorithm)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main(argv):
    args = argv[1:]
    check = "--check" in args
    root = ROOT
    if "--root" in args:
        at = args.index("--root")
        if at + 1 >= len(args):
            print("--root needs a folder", file=sys.stderr)
            return 2
        root = pathlib.Path(args[at + 1]).resolve()
    if not (root / "engine").is_dir():
        print(f"{root / 'engine'}: no such folder", file=sys.stderr)
        return 2
    edges, include_faults = read_edges(root)
    if not check:
        for (a, b), n in sorted(edges.items()):
            print(f"{a} -> {b} ({n})")
    faults = [f"modules include each other: {' <-> '.join(group)}" for group in circles(edges)]
    faults += include_faults + stray_definitions(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
