// The game's models: each a well-formed mesh of the size the scene expects, the dolphin and
// the ball shaped the way the game uses them, and every mesh the scene and templates name
// is in the library the renderer is given; every model gets well-formed levels of detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/mesh/level_of_detail.h"
#include "engine/mesh/mesh_deform.h"
#include "engine/mesh/mesh_library.h"
#include "game/game_meshes.h"
#include "tests/support/mesh_checks.h"

namespace lagoon::testing {
namespace {

namespace fs = std::filesystem;

MeshLibrary FullLibrary() {
  MeshLibrary library;
  RegisterEngineMeshes(library);
  RegisterGameMeshes(library);
  return library;
}

MeshData Built(const char* name) {
  MeshData mesh;
  EXPECT_TRUE(FullLibrary().Build(name, mesh)) << name;
  return mesh;
}

class GameModel : public ::testing::TestWithParam<MeshSizeCase> {};

TEST_P(GameModel, IsAWellFormedTriangleListOfItsSize) {
  const MeshData mesh = Built(GetParam().name);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(mesh));
  ExpectSizeWithin(mesh, GetParam().min_size, GetParam().max_size);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameModel,
    ::testing::Values(
        // The flippers give the dolphin its width, the flukes its length.
        MeshSizeCase{"dolphin", {0.9f, 0.9f, 2.4f}, {1.5f, 1.4f, 2.7f}},
        // Deep and flat: lying on its side on the water it shows its whole silhouette.
        MeshSizeCase{"fish", {0.12f, 0.45f, 0.85f}, {0.22f, 0.6f, 1.05f}},
        // The sea: the play area's square continued out towards the horizon, flat.
        MeshSizeCase{"sea", {99.9f, 0.0f, 99.9f}, {100.1f, 0.001f, 100.1f}},
        MeshSizeCase{"ball", {0.69f, 0.69f, 0.69f}, {0.71f, 0.71f, 0.71f}},
        MeshSizeCase{"swim_ring", {1.15f, 0.27f, 1.15f}, {1.2f, 0.29f, 1.2f}},
        // A broad swell with a rounded crest, its feet under the water, as long as the wave's trigger.
        MeshSizeCase{"wave", {6.0f, 2.1f, 29.9f}, {6.8f, 2.4f, 30.1f}},
        // Flat in X-Y, its thickness along Z: the ring's (s, s, 1) scale keeps it a hoop.
        MeshSizeCase{"target_ring", {1.49f, 1.49f, 0.085f}, {1.51f, 1.51f, 0.095f}}),
    MeshCaseName);

// The levels come from the engine's simplifier, whatever the model: each is well-formed,
// and a far fish costs a few hundred triangles at most.
TEST(GameMeshesTest, EveryModelGetsWellFormedLevelsAndAFarFishIsCheap) {
  const MeshLibrary library = FullLibrary();
  for (const std::string_view name : library.Names()) {
    SCOPED_TRACE(std::string(name));
    MeshData full;
    ASSERT_TRUE(library.Build(name, full));
    const std::vector<DetailLevel> levels = BuildDetailLevels(full);
    if (full.indices.size() / 3 >= 2 * kMinTrianglesForLevels) {
      EXPECT_FALSE(levels.empty());
    }
    for (const DetailLevel& level : levels) ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(level.mesh));
    if (name == "fish") {
      ASSERT_FALSE(levels.empty());
      EXPECT_LE(levels.back().mesh.indices.size() / 3, 400u);
    }
  }
}

TEST(GameMeshesTest, DolphinHeadIsForwardWithTheFinOnTop) {
  const MeshData dolphin = Built("dolphin");
  ASSERT_FALSE(dolphin.vertices.empty());
  // The snout tip is where the mouth point sits, in front; the flukes are behind.
  EXPECT_NEAR(dolphin.bounds_max.z, 1.2f, 0.05f);
  EXPECT_LT(dolphin.bounds_min.z, -1.2f);
  const MeshVertex* top = &dolphin.vertices.front();
  for (const MeshVertex& v : dolphin.vertices) {
    if (v.position.y > top->position.y) top = &v;
  }
  EXPECT_GT(top->position.y, 0.6f);  // the dorsal fin rises above the back
  EXPECT_LT(top->position.z, 0.0f);  // and sweeps backwards
}

// The jaw the pose opens is the head below the smile: with the mouth open the chin drops
// and the rostrum's upper half, the melon and the eyes stay where they are.
TEST(GameMeshesTest, DolphinMouthOpensBelowItsSmile) {
  const MeshData dolphin = Built("dolphin");
  MeshDeform open;
  open.hinge_open = 1.0f;
  float chin_drop = 0.0f;
  float top_moved = 0.0f;
  int smile = 0;
  for (const MeshVertex& v : dolphin.vertices) {
    const Vec3 p = v.position;
    if (p.z < 0.9f) continue;
    const Vec3 moved = DeformPoint(open, p, dolphin.bounds_min.z, dolphin.bounds_max.z, 0.0f);
    if (p.y < -0.05f) chin_drop = std::max(chin_drop, p.y - moved.y);
    if (p.y > 0.0f) top_moved = std::max(top_moved, glm::length(moved - p));
    // The smile is darker than anything else on the head's flank.
    if (std::abs(p.y) < 0.02f && std::abs(p.x) > 0.02f && glm::length(v.color) < 0.5f) ++smile;
  }
  EXPECT_GT(chin_drop, 0.04f);
  EXPECT_EQ(top_moved, 0.0f);
  EXPECT_GT(smile, 8) << "no smile along the mouth";
}

// The mouth opens to its inside: along the front of the jaw each point of the upper lip has a
// lower lip under it that the hinge turns down by the jaw's whole angle, not a skin stretched
// between them; and the inside shows the mouth's own red.
TEST(GameMeshesTest, DolphinMouthPartsAtTheLips) {
  const MeshData dolphin = Built("dolphin");
  const float back = dolphin.bounds_min.z, front = dolphin.bounds_max.z;
  const float hinge = front - (front - back) / 6.0f;
  MeshDeform open;
  open.hinge_open = 1.0f;
  int lips = 0;
  for (const MeshVertex& upper : dolphin.vertices) {
    const Vec3 p = upper.position;
    if (p.z < hinge + 0.1f || p.z > front - 0.05f || std::abs(p.y) > 1e-6f || std::abs(p.x) < 0.02f) continue;
    float drop = 0.0f;  // of the lowest vertex resting within 0.01 of this one
    for (const MeshVertex& lower : dolphin.vertices) {
      if (glm::distance(lower.position, p) > 0.01f) continue;
      drop = std::max(drop, p.y - DeformPoint(open, lower.position, back, front, 0.0f).y);
    }
    EXPECT_GT(drop, 0.8f * (p.z - hinge) * std::sin(glm::radians(25.0f))) << "at z " << p.z;
    ++lips;
  }
  EXPECT_GT(lips, 10);
  int inside = 0;
  for (const MeshVertex& v : dolphin.vertices) inside += v.color.x > 2.0f * v.color.z ? 1 : 0;
  EXPECT_GT(inside, 20) << "no red inside the mouth";
}

// Fins have a body: halfway out, the dorsal fin and the flukes are still thicker than a
// plate would be.
TEST(GameMeshesTest, DolphinFinsHaveThickness) {
  const MeshData dolphin = Built("dolphin");
  float dorsal_min_x = 0.0f, dorsal_max_x = 0.0f;
  float fluke_min_y = 0.0f, fluke_max_y = 0.0f;
  for (const MeshVertex& v : dolphin.vertices) {
    const Vec3 p = v.position;
    if (p.y > 0.45f && p.y < 0.5f) {  // across the dorsal fin, above the back
      dorsal_min_x = std::min(dorsal_min_x, p.x);
      dorsal_max_x = std::max(dorsal_max_x, p.x);
    }
    if (std::abs(p.x) > 0.15f && std::abs(p.x) < 0.3f && p.z < -1.15f) {  // across a fluke
      fluke_min_y = std::min(fluke_min_y, p.y);
      fluke_max_y = std::max(fluke_max_y, p.y);
    }
  }
  EXPECT_GT(dorsal_max_x - dorsal_min_x, 0.08f);
  EXPECT_GT(fluke_max_y - fluke_min_y, 0.055f);
}

TEST(GameMeshesTest, BallIsAStripedSphere) {
  const MeshData ball = Built("ball");
  std::vector<Vec3> colors;
  for (const MeshVertex& v : ball.vertices) {
    ASSERT_NEAR(glm::length(v.position), 0.35f, 1e-4f);
    if (std::find(colors.begin(), colors.end(), v.color) == colors.end()) colors.push_back(v.color);
  }
  EXPECT_GE(colors.size(), 3u);
}

// Every "mesh" of a MeshRenderer anywhere in a scene or template file.
void CollectMeshNames(const nlohmann::json& node, std::set<std::string>& names) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "MeshRenderer" && value.is_object() && value.contains("mesh")) {
        names.insert(value["mesh"].get<std::string>());
      }
      CollectMeshNames(value, names);
    }
  } else if (node.is_array()) {
    for (const auto& item : node) CollectMeshNames(item, names);
  }
}

TEST(GameMeshesTest, EveryMeshTheSceneAndTemplatesNameIsInTheLibrary) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(LAGOON_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    CollectMeshNames(nlohmann::json::parse(in), names);
  }
  // The water, the seabed, the dolphin, the wave and the three templates at least.
  EXPECT_GE(names.size(), 7u);
  const MeshLibrary library = FullLibrary();
  for (const std::string& name : names) EXPECT_TRUE(library.Contains(name)) << name;
}

}  // namespace
}  // namespace lagoon::testing
