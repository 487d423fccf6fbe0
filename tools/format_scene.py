#!/usr/bin/env python3
"""Rewrites scene JSON files in the house style: two-space indent, short numeric arrays on
one line. Usage: tools/format_scene.py FILE..."""
import json
import sys
from collections import OrderedDict


def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        flat = all(not isinstance(v, (dict, list)) for v in value)
        line = "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        if flat and len(line) + len(pad) < 100:
            return line
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        data = json.load(f, object_pairs_hook=OrderedDict)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(data) + "\n")
