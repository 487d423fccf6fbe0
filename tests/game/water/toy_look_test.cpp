// A toy flying back to the player passes just below the camera: drawn through the camera's
// projection, every vertex of its model together must stay within 40% of the screen's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/water/ToyLook.h"
#include "game/water/WaterMeshes.h"
#include "tests/game/water/ring_fixture.h"

namespace lagoon::testing {
namespace {

struct ReturnCase {
  const char* toy;
  void (*build)(MeshData&);
  float x, z;  // where it floats before it is thrown back
};

class ToyLookTest : public RingTest, public ::testing::WithParamInterface<ReturnCase> {};

// The model's width on the screen in pixels, drawn at `model`; only what lies in front of the
// near plane is drawn.
float DrawnWidth(const Camera& camera, const MeshData& mesh, const Mat4& model) {
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  for (const MeshVertex& vertex : mesh.vertices) {
    const Vec3 screen = camera.WorldToScreenPoint(Vec3(model * Vec4(vertex.position, 1.0f)));
    if (screen.z <= camera.near_clip) continue;
    low = std::min(low, screen.x);
    high = std::max(high, screen.x);
  }
  return high > low ? high - low : 0.0f;
}

TEST_P(ToyLookTest, NeverWiderThanTwoFifthsOfTheScreenOnItsWayBack) {
  const ReturnCase& c = GetParam();
  MeshData model;
  c.build(model);
  ToyScript& toy = FloatingToy(c.x, c.z, c.toy);
  GameObject& object = toy.Owner();
  const Handle<GameObject> alive(&object);
  toy.ReturnToy();
  const Camera& camera = *Camera::Main(GetScene());
  const float limit = kToyMaxScreenShare * camera.PixelSize().x;
  float widest_unscaled = 0.0f, widest_drawn = 0.0f;
  int frames = 0;
  while (alive.Get() != nullptr && frames < 120) {
    Game().Step();
    ++frames;
    if (alive.Get() == nullptr) break;
    const auto& mesh = *object.GetComponent<MeshRenderer>();
    const Mat4 placed = object.LocalToWorld();
    widest_unscaled = std::max(widest_unscaled, DrawnWidth(camera, model, placed));
    const float drawn = DrawnWidth(camera, model, glm::scale(placed, Vec3(mesh.draw_scale)));
    widest_drawn = std::max(widest_drawn, drawn);
    EXPECT_LE(drawn, limit) << c.toy << " at frame " << frames << ", " << object.Position().z;
  }
  EXPECT_EQ(alive.Get(), nullptr) << "the toy is gone at the end of its flight";
  // The flight does come close enough to matter, and the toy is drawn up to the cap.
  EXPECT_GT(widest_unscaled, limit);
  EXPECT_GT(widest_drawn, 0.85f * limit) << "capped, not shrunk away";
}

INSTANTIATE_TEST_SUITE_P(Toys, ToyLookTest,
                         ::testing::Values(ReturnCase{"Swim_ring", BuildSwimRingMesh, -1.56f, -8.0f},
                                           ReturnCase{"Swim_ring", BuildSwimRingMesh, 2.3f, -9.0f},
                                           ReturnCase{"Ball", BuildBallMesh, 0.0f, -8.5f},
                                           ReturnCase{"Ball", BuildBallMesh, -2.3f, -8.0f}),
                         [](const ::testing::TestParamInfo<ReturnCase>& case_info) {
                           return std::string(case_info.param.toy) + "_" + std::to_string(case_info.index);
                         });

// Far off a toy is drawn at its own size; at or behind the camera not at all.
TEST_F(RingTest, ToyDrawScaleIsOneFarOffAndNoneBehindTheCamera) {
  const Camera& camera = *Camera::Main(GetScene());
  const Vec3 eye = camera.Owner().Position();
  const Vec3 ahead = glm::normalize(camera.ScreenToWorldPoint(Vec3(camera.PixelSize() * 0.5f, 1.0f)) - eye);
  EXPECT_FLOAT_EQ(ToyDrawScale(camera, eye + ahead * 14.0f, 0.59f), 1.0f);
  EXPECT_FLOAT_EQ(ToyDrawScale(camera, eye - ahead * 2.0f, 0.59f), 0.0f);
  const float near = ToyDrawScale(camera, eye + ahead * 0.8f, 0.59f);
  EXPECT_GT(near, 0.0f);
  EXPECT_LT(near, 0.5f);
}

}  // namespace
}  // namespace lagoon::testing
