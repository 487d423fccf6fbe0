"""What the asset generators share: where the assets live, which names the scene uses, and
the command line (no arguments: write the files; --check: compare with the committed ones)."""
import json
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def referenced_names(prefix, suffixes):
    """Names like "sounds/se_food.wav" used anywhere in the scenes and templates."""
    files = sorted((ASSETS / "scenes").rglob("*.json")) + sorted((ASSETS / "templates").glob("*.json"))
    found = set()

    def walk(value):
        if isinstance(value, str):
            if value.startswith(prefix) and value.endswith(suffixes):
                found.add(value)
        elif isinstance(value, list):
            for item in value:
                walk(item)
        elif isinstance(value, dict):
            for key, item in value.items():
                walk(key)
                walk(item)

    for path in files:
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    return sorted(found)


def run(argv, folder, noun, generate):
    """The generator's command line; `generate(out_dir)` returns [(path, size)]."""
    target = ASSETS / folder
    tool = pathlib.Path(argv[0]).name
    if argv[1:] == ["--check"]:
        with tempfile.TemporaryDirectory() as tmp:
            fresh = generate(pathlib.Path(tmp))
            stale = [p.relative_to(tmp) for p, _ in fresh
                     if not (target / p.relative_to(tmp)).is_file()
                     or (target / p.relative_to(tmp)).read_bytes() != p.read_bytes()]
        for p in stale:
            print(f"differs from the committed file: assets/{folder}/{p}")
        print(f"{len(fresh)} {noun} checked, {len(stale)} differ")
        return 1 if stale else 0
    if argv[1:]:
        print(f"usage: {tool} [--check]", file=sys.stderr)
        return 2
    for path, size in generate(target):
        print(f"wrote {path.relative_to(ROOT)} ({size} bytes)")
    return 0
