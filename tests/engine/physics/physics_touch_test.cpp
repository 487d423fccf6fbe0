// The cheap touch tests against Bullet's own contact test: over thousands of random spheres,
// flat meshes, poses and scales, both say the same wherever the answer is not a hair's breadth
// from the boundary; and the boundary itself, case by case.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "engine/physics/bullet_shapes.h"
#include "engine/physics/touch_tests.h"
#include "tests/support/case_name.h"

namespace lagoon::physics_detail {
namespace {

// Compares the engine's own touch functions with Bullet's contact test on random input, then pins
// down exact distances with a table of cases. Each random case asks the engine's function first,
// drops the case if a slightly different radius would change the answer, and only then asks
// BulletReference. Counters of both answers guard against a run that passes because nearly every
// case was skipped or fell on one side. The table needs no reference, since its distances can be
// worked out by hand.
constexpr int kRandomCases = 3000;
// Relative, not absolute: a radius of 1 is also tried as 0.999 and 1.001.
constexpr float kBoundarySlack = 1e-3f;  // radii this close to touching are left out of the comparison

// Bullet's answer for two shapes placed at two poses.
class BulletReference {
 public:
  BulletReference() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}

  // The two objects are temporary and never added to the world. contactPairTest runs the narrow
  // phase on them directly, so neither a broadphase update nor a step is needed. The shapes are
  // only borrowed and must outlive the call.
  bool Touch(btCollisionShape& a, const btTransform& pose_a, btCollisionShape& b, const btTransform& pose_b) {
    btCollisionObject object_a;
    btCollisionObject object_b;
    object_a.setCollisionShape(&a);
    object_a.setWorldTransform(pose_a);
    object_b.setCollisionShape(&b);
    object_b.setWorldTransform(pose_b);
    TouchCallback touch;
    world_.contactPairTest(&object_a, &object_b, touch);
    return touch.touching;
  }

 private:
  // Declaration order matters: the dispatcher keeps a pointer to the configuration, and the world
  // keeps pointers to all three, so they must be built before it and destroyed after it.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
};

class TouchTest : public ::testing::Test {
 protected:
  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  btVector3 Point(float reach) { return btVector3(Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)); }
  btTransform Pose(float reach) {
    btQuaternion turn(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    // Four draws close to zero cannot be normalized reliably, so such a turn becomes the identity.
    if (turn.length2() < 1e-4f) turn = btQuaternion::getIdentity();
    return btTransform(turn.normalized(), Point(reach));
  }
  // Each axis between a fifth and three times, either way round.
  float Scale() { return Uniform(0.2f, 3.0f) * (Uniform(0, 1) < 0.2f ? -1.0f : 1.0f); }

  // The fixed seed repeats the same cases on every run of one build. Another standard library may
  // draw different values, so a failing case number is only meaningful with the same build.
  std::mt19937 random_{20261224};
  BuiltInMeshes meshes_;
  BulletReference bullet_;
};

TEST_F(TouchTest, SphereAgainstFlatMeshAgreesWithBullet) {
  int touching = 0;
  int apart = 0;
  for (int i = 0; i < kRandomCases; ++i) {
    const MeshAsset& mesh = *meshes_.Find(i % 2 == 0 ? "Plane" : "Quad");
    const Vec3 scale(Scale(), Scale(), Scale());
    const btTransform mesh_pose = Pose(2.0f);
    // Centres near the mesh, most of them just off it, so both answers come up often.
    const float size = i % 2 == 0 ? 5.0f : 0.5f;
    // Here size is the mesh's half width before scaling. With a Plane scaled by 2 in x, centres
    // run from -13 to 13 while the mesh ends at 10, so some lie past the edge. Radii go up to 3
    // and y offsets up to 4, which gives both touching and separate cases.
    const btVector3 local(Uniform(-1.3f, 1.3f) * size * std::abs(scale.x), Uniform(-0.8f, 0.8f) * size,
                          Uniform(-1.3f, 1.3f) * size * std::abs(scale.z));
    // The scale is already in the local point, so only the turn and the shift are left to apply.
    const btVector3 center = mesh_pose * local;
    const float radius = Uniform(0.05f, 0.6f) * size;
    const bool ours = SphereTouchesFlatMesh(center, radius, mesh_pose, mesh, scale);
    // If a radius 0.1% smaller or larger flips the answer, the case sits on the boundary, where
    // rounding alone could make the two methods differ. It is skipped and counted on neither side.
    if (ours != SphereTouchesFlatMesh(center, radius * (1.0f - kBoundarySlack), mesh_pose, mesh, scale) ||
        ours != SphereTouchesFlatMesh(center, radius * (1.0f + kBoundarySlack), mesh_pose, mesh, scale)) {
      continue;
    }
    btSphereShape sphere(radius);
    // Wraps the shared mesh shape with this case's scale, leaving the shared shape itself
    // unchanged for later cases.
    btScaledBvhTriangleMeshShape scaled(mesh.shape.get(), btVector3(scale.x, scale.y, scale.z));
    const bool theirs = bullet_.Touch(sphere, btTransform(btQuaternion::getIdentity(), center), scaled, mesh_pose);
    ASSERT_EQ(ours, theirs) << "case " << i << " on " << mesh.name << ": centre (" << center.x() << ", "
                            << center.y() << ", " << center.z() << "), radius " << radius << ", scale ("
                            << scale.x << ", " << scale.y << ", " << scale.z << ")";
    (ours ? touching : apart) += 1;
  }
  // Both answers came up, and few cases were too close to call.
  EXPECT_GT(touching, kRandomCases / 5);
  EXPECT_GT(apart, kRandomCases / 5);
  // More than 2700 of the 3000 cases must really have been compared, so at most 299 may be
  // skipped.
  EXPECT_GT(touching + apart, kRandomCases * 9 / 10);
}

TEST_F(TouchTest, SphereAgainstSphereAgreesWithBullet) {
  int touching = 0;
  int apart = 0;
  for (int i = 0; i < kRandomCases; ++i) {
    const btVector3 a = Point(1.2f);
    const btVector3 b = Point(1.2f);
    const float radius_a = Uniform(0.05f, 1.5f);
    const float radius_b = Uniform(0.05f, 1.5f);
    const bool ours = SpheresTouch(a, radius_a, b, radius_b);
    const float low = 1.0f - kBoundarySlack;
    const float high = 1.0f + kBoundarySlack;
    // Scaling both radii scales their sum: for radii 1 and 0.5, a pair whose centres are between
    // 1.4985 and 1.5015 apart is left out.
    if (ours != SpheresTouch(a, radius_a * low, b, radius_b * low) ||
        ours != SpheresTouch(a, radius_a * high, b, radius_b * high)) {
      continue;
    }
    btSphereShape sphere_a(radius_a);
    btSphereShape sphere_b(radius_b);
    const bool theirs = bullet_.Touch(sphere_a, btTransform(btQuaternion::getIdentity(), a), sphere_b,
                                      btTransform(btQuaternion::getIdentity(), b));
    ASSERT_EQ(ours, theirs) << "case " << i;
    (ours ? touching : apart) += 1;
  }
  // More than 600 cases must land on each side.
  EXPECT_GT(touching, kRandomCases / 5);
  EXPECT_GT(apart, kRandomCases / 5);
}

// The boundary, where a random draw rarely lands: on the face, past an edge, past a corner,
// beside a tilted and a stretched mesh.
struct FlatCase {
  const char* label;
  const char* mesh;
  btVector3 center;     // world
  float radius;
  btTransform pose;     // the mesh's
  Vec3 scale;
  bool touches;
  // GoogleTest finds this overload and prints the label instead of the raw bytes of the row.
  friend void PrintTo(const FlatCase& row, std::ostream* out) { *out << row.label; }
};

class FlatMeshBoundaryTest : public ::testing::TestWithParam<FlatCase> {
 protected:
  BuiltInMeshes meshes_;
};

TEST_P(FlatMeshBoundaryTest, TouchesExactlyWithinTheRadius) {
  const FlatCase& row = GetParam();
  // The result is dereferenced at once, so a row may only name a built-in mesh.
  const MeshAsset& mesh = *meshes_.Find(row.mesh);
  EXPECT_EQ(SphereTouchesFlatMesh(row.center, row.radius, row.pose, mesh, row.scale), row.touches);
}

const btTransform kIdentity = btTransform::getIdentity();
// The quarter turn stands the plane upright at z = 0, centred on y = 2. The distance to it is then
// just the centre's z: 0.2 is within the radius of 0.25, and 0.3 is not.
const btTransform kTiltedUp(btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI), btVector3(0, 2, 0));  // plane now faces -Z

// A distance equal to the radius counts as touching, as the first row shows. Plane edges lie at 5
// times the scale, so a scale of 6 moves them to 30 and brings x = 29.8 onto the water. A quad
// flattened to zero height has no area left and must not be touched, even by a sphere centred on
// the remaining line.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlatMeshBoundaryTest,
    ::testing::Values(
        FlatCase{"resting on the face", "Plane", btVector3(1, 0.3f, 2), 0.3f, kIdentity, Vec3(1), true},
        FlatCase{"just above the face", "Plane", btVector3(1, 0.31f, 2), 0.3f, kIdentity, Vec3(1), false},
        FlatCase{"below the face counts too", "Plane", btVector3(1, -0.29f, 2), 0.3f, kIdentity, Vec3(1), true},
        FlatCase{"past the edge within reach", "Plane", btVector3(5.29f, 0, 0), 0.3f, kIdentity, Vec3(1), true},
        FlatCase{"past the edge out of reach", "Plane", btVector3(5.31f, 0, 0), 0.3f, kIdentity, Vec3(1), false},
        FlatCase{"past a corner out of reach", "Plane", btVector3(5.25f, 0, 5.25f), 0.3f, kIdentity, Vec3(1),
                 false},  // 0.354 from the corner
        FlatCase{"past a corner within reach", "Plane", btVector3(5.2f, 0, 5.2f), 0.3f, kIdentity, Vec3(1),
                 true},  // 0.283 from the corner
        FlatCase{"on the diagonal seam", "Plane", btVector3(2, 0.2f, 2), 0.25f, kIdentity, Vec3(1), true},
        FlatCase{"stretched water reaches it", "Plane", btVector3(29.8f, 0.1f, 0), 0.3f, kIdentity,
                 Vec3(6, 1, 6), true},
        FlatCase{"unstretched water does not", "Plane", btVector3(29.8f, 0.1f, 0), 0.3f, kIdentity, Vec3(1),
                 false},
        FlatCase{"in front of a tilted plane", "Plane", btVector3(0, 2, -0.2f), 0.25f, kTiltedUp, Vec3(1), true},
        FlatCase{"behind a tilted plane", "Plane", btVector3(0, 2, 0.3f), 0.25f, kTiltedUp, Vec3(1), false},
        FlatCase{"through a quad", "Quad", btVector3(0.2f, 0.1f, 0.05f), 0.1f, kIdentity, Vec3(1), true},
        FlatCase{"beside a quad", "Quad", btVector3(0.7f, 0, 0), 0.1f, kIdentity, Vec3(1), false},
        FlatCase{"flattened to a line", "Quad", btVector3(0.2f, 0, 0), 0.1f, kIdentity, Vec3(1, 0, 1), false}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon::physics_detail
