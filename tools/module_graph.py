#!/usr/bin/env python3
"""Prints which engine modules include which, and checks the layering.

A module is a folder right under engine/ (base, scene, time, ...); files at engine/'s top
(the registration of every module) sit above them all. The rules it checks:
  - no two modules include each other, directly or around a longer circle;
  - nothing in engine/ includes game/ or app/.

  python3 tools/module_graph.py            print "module -> module (N includes)" lines
  python3 tools/module_graph.py --check    the same check, quiet; exit 1 and name the faults
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ENGINE = ROOT / "engine"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TOP = "(engine)"


def module_of(path):
    parts = path.relative_to(ENGINE).parts
    return parts[0] if len(parts) > 1 else TOP


def read_edges():
    """{(from, to): count} between modules, and the engine files that include game or app."""
    edges, outward = {}, []
    for path in sorted(ENGINE.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        source = module_of(path)
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            head = target.split("/")
            if head[0] in ("game", "app"):
                outward.append(f"{path.relative_to(ROOT)} includes {target}")
            if head[0] != "engine" or len(head) < 3:
                continue
            if head[1] != source:
                edges[(source, head[1])] = edges.get((source, head[1]), 0) + 1
    return edges, outward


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
    check = "--check" in argv[1:]
    edges, outward = read_edges()
    if not check:
        for (a, b), n in sorted(edges.items()):
            print(f"{a} -> {b} ({n})")
    faults = [f"modules include each other: {' <-> '.join(group)}" for group in circles(edges)]
    faults += [f"engine reaches outside itself: {line}" for line in outward]
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
