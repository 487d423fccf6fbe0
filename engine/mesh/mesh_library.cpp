// MeshLibrary: named mesh builders, and the engine's generic shapes.
#include "engine/mesh/mesh_library.h"

#include <algorithm>
#include <utility>

namespace lagoon {

// Keeps mesh builders in a flat list and runs one on request. Register and Find both scan the list
// by name, and because Register overwrites a match in place, names stay unique. Nothing is built
// at registration; Build runs the stored builder anew on each call.
void MeshLibrary::Register(std::string name, MeshBuilder build) {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      entry.build = std::move(build);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(build)});
}

const MeshLibrary::Entry* MeshLibrary::Find(std::string_view name) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.name == name; });
  return found == entries_.end() ? nullptr : &*found;
}

bool MeshLibrary::Contains(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string_view> MeshLibrary::Names() const {
  std::vector<std::string_view> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

bool MeshLibrary::Build(std::string_view name, MeshData& out) const {
  out = MeshData{};
  const Entry* entry = Find(name);
  // An empty std::function throws when called, so an entry registered without a builder fails like
  // an unknown name.
  if (entry == nullptr || !entry->build) return false;
  entry->build(out);
  // Vertices without indices fail too, and the reset discards whatever the builder left.
  if (out.vertices.empty() || out.indices.empty()) {
    out = MeshData{};
    return false;
  }
  ComputeBounds(out);
  return true;
}

void RegisterEngineMeshes(MeshLibrary& library) {
  library.Register("sphere", [](MeshData& mesh) {
    AddSphere(mesh, 0.5f, [](Vec3, Vec3, float, float) { return Vec3(1.0f); });
  });
  library.Register("cube", [](MeshData& mesh) { AddCube(mesh); });
  library.Register("plane", [](MeshData& mesh) { AddGrid(mesh, 10.0f, 10, Vec3(1.0f)); });
  // Fine enough for the vertex waves.
  library.Register("water", [](MeshData& mesh) { AddGrid(mesh, 10.0f, 80, Vec3(1.0f)); });
}

}  // namespace lagoon
