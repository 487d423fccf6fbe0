// Mesh chunks: splitting a big mesh's triangles into runs with bounds, and picking the runs
// a camera may see.
#include "engine/mesh/mesh_chunks.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace lagoon {

namespace {

// Cuts a mesh's index list into runs of nearby triangles and later picks the runs that may be on
// screen. SortIntoChunks reorders the indices through Splitter and records each run's index range
// and bounding box; VisibleRanges tests those boxes against the camera and returns the ranges to
// draw. The ranges are offsets into the reordered indices, so they hold only while that list stays
// as SortIntoChunks left it. Corners serves both box tests: the bits of its counter choose low or
// high per axis, so corner 5 is high x, low y, high z.
std::array<Vec3, 8> Corners(Vec3 low, Vec3 high) {
  std::array<Vec3, 8> corners;
  for (size_t i = 0; i < corners.size(); ++i) {
    corners[i] = Vec3((i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y, (i & 4) != 0 ? high.z : low.z);
  }
  return corners;
}

// Halves a run of triangles by their centres until each part fits in per_chunk. Only `order` is
// permuted, and leaves are added left to right, so together they cover it without gaps. Ten
// triangles with per_chunk 4 split into 5 and 5, then into leaves of 2, 3, 2 and 3.
struct Splitter {
  std::span<const Vec3> centres;
  size_t per_chunk;
  std::vector<std::pair<size_t, size_t>> leaves;  // [begin, end) in `order`

  void Split(std::vector<uint32_t>& order, size_t begin, size_t end) {
    // per_chunk must be at least 1, or a single triangle would be split forever; SortIntoChunks
    // returns early on 0.
    if (end - begin <= per_chunk) {
      leaves.emplace_back(begin, end);
      return;
    }
    Vec3 low = centres[order[begin]];
    Vec3 high = low;
    for (size_t i = begin; i < end; ++i) {
      low = glm::min(low, centres[order[i]]);
      high = glm::max(high, centres[order[i]]);
    }
    const Vec3 spread = high - low;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Halving by count rather than by position keeps both sides non-empty even when all centres
    // coincide.
    const size_t middle = begin + (end - begin) / 2;
    const auto first = order.begin() + static_cast<std::ptrdiff_t>(begin);
    // Only the division around `middle` matters, so a partial ordering is enough and cheaper than
    // a full sort.
    std::nth_element(first, order.begin() + static_cast<std::ptrdiff_t>(middle),
                     order.begin() + static_cast<std::ptrdiff_t>(end),
                     [this, axis](uint32_t a, uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    Split(order, begin, middle);
    Split(order, middle, end);
  }
};

}  // namespace

// Rewrites `indices` in place and leaves the vertices alone. With no whole triangle or a per_chunk
// of 0 it returns no chunks and the indices stay untouched.
std::vector<MeshChunk> SortIntoChunks(std::span<const MeshVertex> vertices, std::vector<uint32_t>& indices,
                                      size_t per_chunk) {
  const size_t triangles = indices.size() / 3;
  if (triangles == 0 || per_chunk == 0) return {};
  std::vector<Vec3> centres(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    centres[t] = (vertices[indices[3 * t]].position + vertices[indices[3 * t + 1]].position +
                  vertices[indices[3 * t + 2]].position) /
                 3.0f;
  }
  std::vector<uint32_t> order(triangles);
  std::iota(order.begin(), order.end(), 0u);
  Splitter splitter{centres, per_chunk, {}};
  splitter.Split(order, 0, triangles);

  std::vector<uint32_t> sorted;
  sorted.reserve(indices.size());
  std::vector<MeshChunk> chunks;
  chunks.reserve(splitter.leaves.size());
  for (const auto& [begin, end] : splitter.leaves) {
    // Within a chunk the triangles keep the order they were built in.
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin), order.begin() + static_cast<std::ptrdiff_t>(end));
    MeshChunk chunk;
    // Counted in indices, not triangles: after a first chunk of 2 triangles the next starts at 6.
    chunk.range.first = static_cast<uint32_t>(sorted.size());
    // Starts from a real vertex, since starting from zero would stretch the box to the origin.
    // Boxes enclose whole triangles, not just centres, so neighbours may overlap.
    chunk.bounds_min = vertices[indices[3 * order[begin]]].position;
    chunk.bounds_max = chunk.bounds_min;
    for (size_t i = begin; i < end; ++i) {
      for (size_t corner = 0; corner < 3; ++corner) {
        const uint32_t index = indices[3 * order[i] + corner];
        sorted.push_back(index);
        chunk.bounds_min = glm::min(chunk.bounds_min, vertices[index].position);
        chunk.bounds_max = glm::max(chunk.bounds_max, vertices[index].position);
      }
    }
    chunk.range.count = static_cast<uint32_t>(sorted.size()) - chunk.range.first;
    chunks.push_back(chunk);
  }
  indices.resize(sorted.size());  // a trailing partial triangle is dropped, as a draw would
  std::copy(sorted.begin(), sorted.end(), indices.begin());
  return chunks;
}

void VisibleRanges(std::span<const MeshChunk> chunks, const Mat4& model, const Mat4& view_proj, float world_margin,
                   std::vector<IndexRange>& out) {
  out.clear();
  for (const MeshChunk& chunk : chunks) {
    Vec3 low(0.0f);
    Vec3 high(0.0f);
    bool first = true;
    // A rotation can make any corner the extreme one, so all eight are transformed to find the
    // world box.
    for (const Vec3& corner : Corners(chunk.bounds_min, chunk.bounds_max)) {
      const Vec3 world = Vec3(model * Vec4(corner, 1.0f));
      low = first ? world : glm::min(low, world);
      high = first ? world : glm::max(high, world);
      first = false;
    }
    // Outside a plane of the view volume when every corner is: -w <= x, y, z <= w inside.
    std::array<bool, 6> all_outside;
    all_outside.fill(true);
    // The margin is added after the model transform, so the object's scale does not change it.
    for (const Vec3& corner : Corners(low - Vec3(world_margin), high + Vec3(world_margin))) {
      const Vec4 clip = view_proj * Vec4(corner, 1.0f);
      for (int axis = 0; axis < 3; ++axis) {
        // Comparing with w instead of dividing by it keeps the test valid for corners behind the
        // eye, where w is negative.
        all_outside[static_cast<size_t>(2 * axis)] = all_outside[static_cast<size_t>(2 * axis)] && clip[axis] < -clip.w;
        all_outside[static_cast<size_t>(2 * axis + 1)] =
            all_outside[static_cast<size_t>(2 * axis + 1)] && clip[axis] > clip.w;
      }
    }
    // All eight corners must lie beyond the same plane. A box outside the view but beyond no
    // single plane is kept, which costs a draw but loses nothing visible.
    if (std::any_of(all_outside.begin(), all_outside.end(), [](bool outside) { return outside; })) continue;
    // Joins ranges that touch, to save draws: first 0, count 6 followed by first 6, count 9
    // becomes first 0, count 15.
    if (!out.empty() && out.back().first + out.back().count == chunk.range.first) {
      out.back().count += chunk.range.count;
    } else {
      out.push_back(chunk.range);
    }
  }
}

}  // namespace lagoon
