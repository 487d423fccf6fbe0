// Procedural meshes: every model the renderer draws is built in code from its name, so the
// game needs no model files. Local axes: +X right, +Y up, +Z forward (a creature's head).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/vec.h"

namespace lagoon {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec3 color{1.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Vec3 bounds_min{0.0f};
  Vec3 bounds_max{0.0f};
};

// The names BuildMesh knows: "dolphin", "fish", "ball", "swim_ring", "wave", "water",
// "sphere", "cube", "plane".
std::span<const std::string_view> MeshNames();

// Builds the named mesh into `out`; false (and `out` empty) for an unknown name.
bool BuildMesh(std::string_view name, MeshData& out);

}  // namespace lagoon
