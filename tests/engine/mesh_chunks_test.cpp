// Mesh chunks: the reordered triangles are the same triangles, and a chunk the camera could
// see is never left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/mesh_chunks.h"

namespace lagoon {
namespace {

// A flat grid, `cells` by `cells`, `size` across, centred on the origin: the sea's shape.
MeshData FlatGrid(int cells, float size) {
  MeshData mesh;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      MeshVertex vertex;
      vertex.position = Vec3((static_cast<float>(x) / static_cast<float>(cells) - 0.5f) * size, 0.0f,
                             (static_cast<float>(z) / static_cast<float>(cells) - 0.5f) * size);
      mesh.vertices.push_back(vertex);
    }
  }
  const auto at = [cells](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      mesh.indices.insert(mesh.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      mesh.indices.insert(mesh.indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  }
  return mesh;
}

using Triangle = std::array<uint32_t, 3>;

std::vector<Triangle> TrianglesOf(const std::vector<uint32_t>& indices, IndexRange range) {
  std::vector<Triangle> out;
  for (uint32_t i = range.first; i + 2 < range.first + range.count; i += 3) {
    out.push_back({indices[i], indices[i + 1], indices[i + 2]});
  }
  return out;
}

TEST(MeshChunks, SortingKeepsEveryTriangleWholeAndEachChunkOneBoundedRunInBuildOrder) {
  MeshData grid = FlatGrid(40, 100.0f);
  const std::vector<uint32_t> built = grid.indices;
  std::vector<uint32_t> indices = built;
  const std::vector<MeshChunk> chunks = SortIntoChunks(grid.vertices, indices, 100);
  ASSERT_GT(chunks.size(), 1u);

  // The chunks cover the indices end to end, each with at most 100 triangles.
  uint32_t next = 0;
  for (const MeshChunk& chunk : chunks) {
    EXPECT_EQ(chunk.range.first, next);
    EXPECT_LE(chunk.range.count, 300u);
    EXPECT_EQ(chunk.range.count % 3, 0u);
    next += chunk.range.count;
    // Its bounds hold its triangles, which keep the order they were built in.
    std::vector<size_t> positions;
    for (const Triangle& triangle : TrianglesOf(indices, chunk.range)) {
      for (uint32_t index : triangle) {
        const Vec3 p = grid.vertices[index].position;
        EXPECT_TRUE(glm::all(glm::lessThanEqual(chunk.bounds_min, p)) && glm::all(glm::lessThanEqual(p, chunk.bounds_max)));
      }
      for (size_t t = 0; t < built.size() / 3; ++t) {
        if (built[3 * t] == triangle[0] && built[3 * t + 1] == triangle[1] && built[3 * t + 2] == triangle[2]) {
          positions.push_back(t);
        }
      }
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  }
  EXPECT_EQ(next, built.size());

  // The same triangles, each with its own three indices in its own winding.
  std::vector<Triangle> before = TrianglesOf(built, IndexRange{0, static_cast<uint32_t>(built.size())});
  std::vector<Triangle> after = TrianglesOf(indices, IndexRange{0, static_cast<uint32_t>(indices.size())});
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

TEST(MeshChunks, NoTrianglesMeansNoChunks) {
  std::vector<uint32_t> none;
  EXPECT_TRUE(SortIntoChunks({}, none).empty());
}

// Whether any point of the triangle, sampled densely, lies inside the view volume.
bool TriangleShows(const MeshData& mesh, const Triangle& triangle, const Mat4& clip_from_mesh) {
  for (int a = 0; a <= 8; ++a) {
    for (int b = 0; a + b <= 8; ++b) {
      const float u = static_cast<float>(a) / 8.0f, v = static_cast<float>(b) / 8.0f;
      const Vec3 p = mesh.vertices[triangle[0]].position * (1.0f - u - v) + mesh.vertices[triangle[1]].position * u +
                     mesh.vertices[triangle[2]].position * v;
      const Vec4 clip = clip_from_mesh * Vec4(p, 1.0f);
      if (clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w) {
        return true;
      }
    }
  }
  return false;
}

TEST(MeshChunks, EveryTriangleThatShowsIsInAKeptRunAndMostOfAWideSeaIsLeftOut) {
  MeshData sea = FlatGrid(60, 600.0f);
  std::vector<uint32_t> indices = sea.indices;
  const std::vector<MeshChunk> chunks = SortIntoChunks(sea.vertices, indices, 128);
  const Mat4 model = glm::translate(Mat4(1.0f), Vec3(0.0f, 2.3f, -8.0f));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> height(0.5f, 12.0f);
  std::vector<IndexRange> kept;
  for (int view = 0; view < 24; ++view) {
    // Cameras near the water looking every way, a narrow portrait view as the game's.
    const float heading = turn(random);
    const Vec3 eye(0.0f, 2.3f + height(random), 3.0f);
    const Vec3 ahead = eye + Vec3(std::sin(heading), -0.3f, std::cos(heading));
    const Mat4 view_proj =
        glm::perspective(glm::radians(45.0f), 540.0f / 1170.0f, 0.3f, 1000.0f) * glm::lookAt(eye, ahead, Vec3(0, 1, 0));
    VisibleRanges(chunks, model, view_proj, 0.0f, kept);
    std::vector<bool> in_kept(indices.size() / 3, false);
    uint32_t kept_indices = 0;
    for (const IndexRange& range : kept) {
      for (uint32_t i = range.first; i < range.first + range.count; i += 3) in_kept[i / 3] = true;
      kept_indices += range.count;
    }
    for (size_t t = 0; t < indices.size() / 3; ++t) {
      if (in_kept[t]) continue;
      const Triangle triangle{indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
      ASSERT_FALSE(TriangleShows(sea, triangle, view_proj * model)) << "view " << view << " left out triangle " << t;
    }
    EXPECT_LT(kept_indices, indices.size() / 2) << "view " << view;
  }
}

TEST(MeshChunks, TheMarginKeepsAChunkThatAVertexShaderMayLiftIntoView) {
  MeshData strip = FlatGrid(4, 2.0f);
  std::vector<uint32_t> indices = strip.indices;
  const std::vector<MeshChunk> chunks = SortIntoChunks(strip.vertices, indices, 64);
  // Looking level from just above the strip: the flat strip lies below the bottom of the view.
  const Mat4 view_proj = glm::perspective(glm::radians(10.0f), 1.0f, 0.1f, 100.0f) *
                         glm::lookAt(Vec3(0.0f, 1.0f, 5.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0, 1, 0));
  std::vector<IndexRange> kept;
  VisibleRanges(chunks, Mat4(1.0f), view_proj, 0.0f, kept);
  EXPECT_TRUE(kept.empty());
  VisibleRanges(chunks, Mat4(1.0f), view_proj, 0.8f, kept);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front(), (IndexRange{0, static_cast<uint32_t>(indices.size())}));  // neighbours merged
}

}  // namespace
}  // namespace lagoon
