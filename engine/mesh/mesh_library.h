// MeshLibrary: the meshes a renderer can draw, by name. Each entry is a builder that fills a
// MeshData when the renderer starts; the engine registers its generic shapes and a game adds
// its own models, so the renderer knows no model by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh/meshes.h"

namespace lagoon {

// Fills an empty mesh with vertices and triangles; the library sets the bounds.
using MeshBuilder = std::function<void(MeshData& mesh)>;

class MeshLibrary {
 public:
  // Adds `build` under `name`. A name already there gets the new builder in its old place,
  // so a game can replace one of the engine's shapes.
  void Register(std::string name, MeshBuilder build);
  bool Contains(std::string_view name) const;
  // Every name, in the order it was first registered; valid while the library lives.
  std::vector<std::string_view> Names() const;
  // Builds the named mesh into `out`, bounds included; false (and `out` empty) for an
  // unknown name or a builder that made no triangles.
  bool Build(std::string_view name, MeshData& out) const;

 private:
  struct Entry {
    std::string name;
    MeshBuilder build;
  };
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> entries_;
};

// The engine's own shapes: "sphere" (diameter 1), "cube" (side 1), "plane" (10 x 10, facing
// +Y) and "water" (the same square, finer, for the water material's vertex waves).
void RegisterEngineMeshes(MeshLibrary& library);

}  // namespace lagoon
