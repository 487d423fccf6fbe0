#!/usr/bin/env python3
"""The layer check (tools/module_graph.py --check) on small engine trees: each case is a few
files and the faults the check must name, or none; a fault it names and the case does not
expect fails the case too."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "module_graph.py"

SCENE_H = """// The scene.
#pragma once
#include "engine/base/log.h"

namespace lagoon {

class TweenSystem;

class Scene {
 public:
  Scene(int a, int b);
  int Count() const;
  TweenSystem& Tweens();
  bool operator==(const Scene& other) const;
  struct Slot {
    explicit Slot(int at) : index(at) {}
    int index;
  };
};

}  // namespace lagoon
"""

TWEEN_H = """#pragma once
#include "engine/scene/scene.h"

namespace lagoon {
class TweenSystem {
 public:
  TweenSystem();
};
}  // namespace lagoon
"""

# Every file a clean tree holds; a case adds or replaces files.
CLEAN = {
    "engine/base/log.h": "#pragma once\nnamespace lagoon { struct Entry { int n; }; }\n",
    "engine/scene/scene.h": SCENE_H,
    "engine/scene/scene.cpp": """#include "engine/scene/scene.h"
namespace lagoon {
Scene::Scene(int a,
             int b)
    : count_(a + b) {}
int Scene::Count() const { return 0; }
bool Scene::operator==(const Scene& other) const { return this == &other; }
}  // namespace lagoon
""",
    "engine/tween/tween_system.h": TWEEN_H,
    "engine/tween/tween_system.cpp": """#include "engine/tween/tween_system.h"
namespace lagoon {
// Scene::Count() {
const char* kName = "Scene::Count() {";
namespace {
struct Entry { Entry(); };
}  // namespace
Entry::Entry() {}
Scene::Slot NextSlot(int index) { return Scene::Slot(index); }
const Scene::Slot kFirst = Scene::Slot(0);
TweenSystem::TweenSystem() {
  Scene::Slot slot = NextSlot(Scene(1, 2).Count());
}
}  // namespace lagoon
""",
    "engine/mesh/meshes.h": '#pragma once\n#include "engine/base/log.h"\n',
    "engine/render/renderer.h": '#pragma once\n#include "engine/mesh/meshes.h"\n',
    "engine/platform/window.h": '#pragma once\n#include "engine/base/log.h"\n',
    "engine/platform/latin1_name.h": b"// Caf\xe9 is spelt in Latin-1 here.\n#pragma once\n",
    "engine/backends/gl/gl_renderer.h": '#pragma once\n#include "engine/render/renderer.h"\n',
    "engine/backends/sdl/sdl_window.h": '#pragma once\n#include "engine/backends/gl/gl_renderer.h"\n'
                                        '#include "engine/platform/window.h"\n',
}

# (name, files changed from the clean tree, faults expected: each a piece of one fault line)
CASES = [
    ("clean", {}, []),
    ("member defined in a higher module", {
        "engine/tween/tween_system.cpp": '#include "engine/tween/tween_system.h"\n'
                                         "namespace lagoon {\n"
                                         "TweenSystem& Scene::Tweens() { return *new TweenSystem; }\n"
                                         "}\n",
    }, ["Scene::Tweens is defined in engine/tween/tween_system.cpp:3, outside scene, "
        "whose engine/scene/scene.h declares Scene"]),
    ("constructor with an initialiser list over lines", {
        "engine/tween/tween_system.cpp": '#include "engine/tween/tween_system.h"\n'
                                         "namespace lagoon {\n"
                                         "Scene::Scene(int a,\n"
                                         "             int b)\n"
                                         "    : count_(a) {}\n"
                                         "}\n",
    }, ["Scene::Scene is defined in engine/tween/tween_system.cpp:3, outside scene"]),
    ("const operator in a lower module", {
        "engine/base/log.cpp": "namespace lagoon {\n"
                               "bool Scene::operator==(const Scene& other) const {\n"
                               "  return true;\n"
                               "}\n"
                               "}\n",
    }, ["Scene::operator== is defined in engine/base/log.cpp:2, outside scene"]),
    ("mesh reaching up to render", {
        "engine/mesh/meshes.h": '#pragma once\n#include "engine/render/renderer.h"\n',
        "engine/render/renderer.h": "#pragma once\n",
    }, ["mesh sits below render: engine/mesh/meshes.h includes engine/render/renderer.h"]),
    ("a module including a backend", {
        "engine/platform/window.h": '#pragma once\n#include "engine/backends/sdl/sdl_window.h"\n',
        "engine/backends/sdl/sdl_window.h": "#pragma once\n",
    }, ["only backends include backends: "
        "engine/platform/window.h includes engine/backends/sdl/sdl_window.h"]),
    ("the registration including a backend", {
        "engine/register.cpp": '#include "engine/backends/gl/gl_renderer.h"\n',
    }, ["only backends include backends: engine/register.cpp includes engine/backends/gl/gl_renderer.h"]),
    ("two modules in a circle", {
        "engine/base/log.h": '#pragma once\n#include "engine/scene/scene.h"\n',
    }, ["modules include each other: base <-> scene"]),
    ("engine including the game", {
        "engine/base/log.h": '#pragma once\n#include "game/core/ManagerScript.h"\n',
    }, ["engine reaches outside itself: engine/base/log.h includes game/core/ManagerScript.h"]),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            if isinstance(text, bytes):
                path.write_bytes(text)
            else:
                path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(TOOL), "--check", "--root", root],
                              capture_output=True, text=True, check=False)
    return done.returncode, [line for line in done.stderr.splitlines() if line]


class ModuleGraphCheck(unittest.TestCase):
    def test_cases(self):
        for name, changes, expected in CASES:
            with self.subTest(name):
                code, faults = run_check({**CLEAN, **changes})
                self.assertEqual(code, 1 if expected else 0, faults)
                unmatched = [line for line in faults if not any(piece in line for piece in expected)]
                self.assertEqual(unmatched, [], "faults the case does not expect")
                for piece in expected:
                    self.assertTrue(any(piece in line for line in faults), f"missing: {piece}\ngot: {faults}")

    def test_missing_root_is_named(self):
        code, faults = run_check({"README": "no engine here\n"})
        self.assertEqual(code, 2)
        self.assertTrue(any("engine: no such folder" in line for line in faults), faults)


if __name__ == "__main__":
    unittest.main()
