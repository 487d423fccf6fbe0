// The cheap sphere-against-box touch test against Bullet's own contact test: over thousands of
// random spheres and turned boxes both say the same wherever the answer is not a hair's
// breadth from the boundary; and the boundary case by case, where Bullet's box has its edges
// and corners rounded by its margin, so a sphere that would touch a sharp corner may not.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <ostream>
#include <random>

#include "engine/physics/touch_tests.h"
#include "tests/support/case_name.h"

namespace lagoon::physics_detail {
namespace {

constexpr int kRandomCases = 3000;
constexpr float kBoundarySlack = 1e-3f;  // radii this close to touching are left out of the comparison

// Bullet's answer for a sphere and a box, and ours from the same box shape.
class SphereBoxPair {
 public:
  SphereBoxPair() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}

  bool Bullet(const btVector3& center, float radius, const btVector3& half_extents, const btTransform& box_pose) {
    btSphereShape sphere(radius);
    btBoxShape box(half_extents);
    btCollisionObject sphere_object;
    btCollisionObject box_object;
    sphere_object.setCollisionShape(&sphere);
    sphere_object.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    box_object.setCollisionShape(&box);
    box_object.setWorldTransform(box_pose);
    TouchCallback touch;
    world_.contactPairTest(&sphere_object, &box_object, touch);
    return touch.touching;
  }

  static bool Ours(const btVector3& center, float radius, const btVector3& half_extents, const btTransform& box_pose) {
    const btBoxShape box(half_extents);
    return SphereTouchesBox(center, radius, box_pose, box.getHalfExtentsWithoutMargin(), box.getMargin());
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
};

class BoxTouchTest : public ::testing::Test {
 protected:
  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

  std::mt19937 random_{20261231};
  SphereBoxPair pair_;
};

TEST_F(BoxTouchTest, SphereAgainstBoxAgreesWithBullet) {
  int touching = 0;
  int apart = 0;
  for (int i = 0; i < kRandomCases; ++i) {
    // Thin boxes too, whose margin is a tenth of their smallest side rather than Bullet's 0.04.
    const btVector3 half(Uniform(0.02f, 2.0f), Uniform(0.02f, 2.0f), Uniform(0.02f, 2.0f));
    btQuaternion turn(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    if (turn.length2() < 1e-4f) turn = btQuaternion::getIdentity();
    const btTransform box_pose(turn.normalized(), btVector3(Uniform(-2, 2), Uniform(-2, 2), Uniform(-2, 2)));
    // Centres in and around the box, out to the farthest reach of a sphere, so both answers
    // come up often.
    const btVector3 reach = half + btVector3(0.8f, 0.8f, 0.8f);
    const btVector3 local(Uniform(-1, 1) * reach.x(), Uniform(-1, 1) * reach.y(), Uniform(-1, 1) * reach.z());
    const btVector3 center = box_pose * local;
    const float radius = Uniform(0.02f, 0.8f);
    const bool ours = SphereBoxPair::Ours(center, radius, half, box_pose);
    if (ours != SphereBoxPair::Ours(center, radius * (1.0f - kBoundarySlack), half, box_pose) ||
        ours != SphereBoxPair::Ours(center, radius * (1.0f + kBoundarySlack), half, box_pose)) {
      continue;
    }
    ASSERT_EQ(ours, pair_.Bullet(center, radius, half, box_pose))
        << "case " << i << ": centre (" << center.x() << ", " << center.y() << ", " << center.z() << "), radius "
        << radius << ", half extents (" << half.x() << ", " << half.y() << ", " << half.z() << ")";
    (ours ? touching : apart) += 1;
  }
  // Both answers came up, and few cases were too close to call.
  EXPECT_GT(touching, kRandomCases / 5);
  EXPECT_GT(apart, kRandomCases / 5);
  EXPECT_GT(touching + apart, kRandomCases * 9 / 10);
}

// A unit cube (half extents 1, margin 0.04, so its core is 0.96) and a sphere of radius 0.2.
struct BoxCase {
  const char* label;
  btVector3 center;
  btTransform pose;
  bool touches;
  friend void PrintTo(const BoxCase& row, std::ostream* out) { *out << row.label; }
};

class BoxBoundaryTest : public ::testing::TestWithParam<BoxCase> {
 protected:
  SphereBoxPair pair_;
};

TEST_P(BoxBoundaryTest, TouchesAsBulletsRoundedBoxDoes) {
  const BoxCase& row = GetParam();
  const btVector3 half(1, 1, 1);
  EXPECT_EQ(SphereBoxPair::Ours(row.center, 0.2f, half, row.pose), row.touches);
  EXPECT_EQ(pair_.Bullet(row.center, 0.2f, half, row.pose), row.touches);  // the table itself is Bullet's answer
}

const btTransform kIdentity = btTransform::getIdentity();
// Turned a quarter round Y and moved: its faces are where an unturned one's are, moved by (3, 0, 0).
const btTransform kTurned(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(3, 0, 0));
// Turned an eighth round Z: a corner-on edge now points along +X, at x = sqrt 2.
const btTransform kEdgeOn(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), btVector3(0, 0, 0));

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxBoundaryTest,
    ::testing::Values(
        BoxCase{"inside the box", btVector3(0.3f, -0.2f, 0.5f), kIdentity, true},
        BoxCase{"just within reach of a face", btVector3(1.19f, 0.3f, -0.4f), kIdentity, true},
        BoxCase{"just out of reach of a face", btVector3(1.21f, 0.3f, -0.4f), kIdentity, false},
        // Past an edge: a sharp edge would be within reach up to 0.141 out on the diagonal,
        // the rounded one only up to 0.130.
        BoxCase{"within reach of a rounded edge", btVector3(1.12f, 1.12f, 0), kIdentity, true},
        BoxCase{"within a sharp edge's reach only", btVector3(1.135f, 1.135f, 0), kIdentity, false},
        // Past a corner: sharp up to 0.115 out on the diagonal, rounded up to 0.099.
        BoxCase{"within reach of a rounded corner", btVector3(1.09f, 1.09f, 1.09f), kIdentity, true},
        BoxCase{"within a sharp corner's reach only", btVector3(1.107f, 1.107f, 1.107f), kIdentity, false},
        BoxCase{"a turned and moved box", btVector3(3, 0, 1.19f), kTurned, true},
        BoxCase{"beside a turned and moved box", btVector3(1.79f, 0, 0), kTurned, false},
        BoxCase{"facing an edge turned towards it", btVector3(1.57f, 0, 0), kEdgeOn, true},
        BoxCase{"just off an edge turned towards it", btVector3(1.62f, 0, 0), kEdgeOn, false}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon::physics_detail
