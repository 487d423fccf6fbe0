// Big meshes in spatial chunks: the triangles reordered so that each chunk is one run of
// indices with its own bounds, so that a draw can leave out the runs the camera cannot see.
// The sea reaches the horizon all round while the camera sees a narrow wedge of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/vec.h"
#include "engine/mesh/meshes.h"

namespace lagoon {

struct IndexRange {
  uint32_t first = 0;  // in indices
  uint32_t count = 0;
  bool operator==(const IndexRange&) const = default;
};

struct MeshChunk {
  IndexRange range;
  Vec3 bounds_min{0.0f};
  Vec3 bounds_max{0.0f};
};

// Meshes with fewer triangles than this are drawn whole: a chunk test would cost more than
// the triangles it could leave out.
inline constexpr size_t kMinTrianglesForChunks = 4096;
inline constexpr size_t kTrianglesPerChunk = 512;

// Reorders the triangles of `indices` (each triangle's own three indices stay as they are)
// into chunks of at most `per_chunk` triangles, split in half along the longest side of their
// centres' spread, again and again; within a chunk triangles keep their order. None for an
// empty mesh.
std::vector<MeshChunk> SortIntoChunks(std::span<const MeshVertex> vertices, std::vector<uint32_t>& indices,
                                      size_t per_chunk = kTrianglesPerChunk);

// The index runs of the chunks that may show: each chunk's bounds, taken to the world by
// `model` and grown by `world_margin` on every side (what a vertex shader may move a vertex
// by), are tested against the view volume of `view_proj`; a chunk wholly outside one of its
// planes is left out. Neighbouring runs are merged. Conservative: a chunk it keeps may still
// show nothing, one it leaves out never shows.
void VisibleRanges(std::span<const MeshChunk> chunks, const Mat4& model, const Mat4& view_proj, float world_margin,
                   std::vector<IndexRange>& out);

}  // namespace lagoon
