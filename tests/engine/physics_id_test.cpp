// Physics ids and constraint flags: a stale id is caught even once its slot is reused, the
// components keep the id they joined with, and constraints read and dump as the same numbers.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/scene_loader.h"
#include "engine/data/state_dump.h"
#include "engine/register.h"
#include "tests/engine/physics_fixture.h"

namespace lagoon::physics_test {
namespace {

// [Ids] --------------------------------------------------------------------------------

TEST_F(PhysicsTest, CollidersJoinWhenAwakeAndLeaveWithTheirObject) {
  GameObject& dolphin = Make("Dolphin", Vec3(0.0f));
  // Deactivated before the collider is added, so that adding it does not wake it.
  dolphin.SetActive(false);
  SphereCollider& sphere = Sphere(dolphin, 1.0f);
  EXPECT_TRUE(sphere.WorldId().IsNone());  // not awake yet
  dolphin.SetActive(true);
  // Kept as a copy, because the collider is destroyed with its object below and its reference must
  // not be used after that.
  const ColliderId id = sphere.WorldId();
  ASSERT_FALSE(id.IsNone());
  EXPECT_TRUE(world_.Contains(id));
  scene_.DestroyImmediate(dolphin);
  EXPECT_FALSE(world_.Contains(id));
}

TEST_F(PhysicsTest, StaleColliderIdIsCaughtOnceItsSlotIsReused) {
  GameObject& first = Make("first", Vec3(0.0f));
  const ColliderId stale = Sphere(first, 1.0f).WorldId();
  scene_.DestroyImmediate(first);
  const ColliderId fresh = Sphere(Make("second", Vec3(0.0f)), 1.0f).WorldId();
  // An assertion about the setup: if the second collider got another slot, the checks below would
  // pass without ever testing the generation.
  ASSERT_EQ(fresh.Index(), stale.Index());  // the slot was reused...
  EXPECT_NE(fresh, stale);              // ...under a new generation

  world_.Remove(stale);  // must not take the newcomer out
  EXPECT_FALSE(world_.Contains(stale));
  EXPECT_TRUE(world_.Contains(fresh));
  RaycastHit hit;
  // The ray shows that the second collider is still in the world itself, not merely that its id
  // still looks valid.
  ASSERT_TRUE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.object->Name(), "second");
}

TEST_F(PhysicsTest, StaleBodyIdIsCaughtOnceItsSlotIsReused) {
  // A body without a collider is enough here, since only its fall is checked.
  GameObject& first = Make("first", Vec3(0, 10, 0));
  const BodyId stale = Body(first).WorldId();
  scene_.DestroyImmediate(first);
  GameObject& second = Make("second", Vec3(0, 10, 0));
  const BodyId fresh = Body(second).WorldId();
  ASSERT_EQ(fresh.Index(), stale.Index());
  EXPECT_NE(fresh, stale);

  world_.Remove(stale);
  EXPECT_TRUE(world_.Contains(fresh));
  Steps(10);
  // Had the stale id removed the second body, it would have stayed at y = 10 instead of falling
  // for ten steps.
  EXPECT_NEAR(second.Position().y, FreeFall(10.0, 10), 1e-3);  // still simulated
}

TEST_F(PhysicsTest, IdsThatNeverJoinedAreIgnored) {
  Sphere(Make("dolphin", Vec3(0.0f)), 1.0f);
  world_.Remove(ColliderId{});
  world_.Remove(ColliderId{7, 0});  // a slot that was never handed out
  world_.Remove(BodyId{});
  EXPECT_FALSE(world_.Contains(ColliderId{}));
  RaycastHit hit;
  // The one real collider must still be there after all the removals that name nothing.
  EXPECT_TRUE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
}

// [Constraint flags] -------------------------------------------------------------------

TEST(RigidbodyConstraintsTest, FlagsCombineAndTestAsASet) {
  using C = RigidbodyConstraints;
  EXPECT_EQ(C::FreezePosition | C::FreezeRotation, C::FreezeAll);
  EXPECT_EQ(C::FreezeAll & C::FreezePositionY, C::FreezePositionY);
  EXPECT_EQ(C::FreezeRotation & C::FreezePositionY, C::None);
  // The complement stays within the defined flags: 126 without 112 leaves 14, the three position
  // flags. A plain bitwise complement would also set unused higher bits and fail this comparison.
  EXPECT_EQ(~C::FreezeRotation, C::FreezePosition);
  EXPECT_EQ(~C::FreezeAll, C::None);
  C set = C::FreezePositionY;
  set |= C::FreezeRotationX;
  EXPECT_TRUE(HasAll(set, C::FreezePositionY | C::FreezeRotationX));
  // HasAll needs every flag asked for. The set holds only the Y part of FreezePosition, so the
  // answer is no.
  EXPECT_FALSE(HasAll(set, C::FreezePosition));
  // Clears one flag and keeps the others, which also relies on the complement above.
  set &= ~C::FreezePositionY;
  EXPECT_EQ(set, C::FreezeRotationX);
}

struct ConstraintsCase {
  const char* label;
  int field;  // as a scene file writes it
  RigidbodyConstraints expected;
};

class ConstraintsFieldTest : public ::testing::TestWithParam<ConstraintsCase> {};

// Scene files and scenario calls keep the numbers they always had; the dump writes them back.
TEST_P(ConstraintsFieldTest, ReadsAndDumpsTheSameNumber) {
  const ConstraintsCase& c = GetParam();
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  Log log;
  Scene scene(log);
  // The number is spliced into the JSON unquoted, so the loader reads it as a number, as in a
  // scene file.
  const std::string text = R"({"objects": [{"name": "Fish", "components": {"Rigidbody": {"constraints": )" +
                           std::to_string(c.field) + "}}}]}";
  // Loading must succeed before going on, because the object looked up next is dereferenced
  // without a check.
  ASSERT_TRUE(LoadSceneText(scene, registry, text, "main.json").Ok());
  auto* body = scene.FindByName("Fish")->GetComponent<Rigidbody>();
  EXPECT_EQ(body->Constraints(), c.expected);
  EXPECT_EQ(DumpFields(*body)["constraints"], c.field);

  // Cleared first, so that the call below has to set the value itself. Otherwise the flags read
  // from the file would already satisfy the last check.
  body->SetConstraints(RigidbodyConstraints::None);
  const std::string args[] = {std::to_string(c.field)};
  // Arguments reach an operation as text. Looking it up with at() throws if the name is not
  // registered, so a missing operation fails the test.
  EXPECT_EQ(registry.Find("Rigidbody")->operations.at("SetConstraints").call(*body, args), "");
  EXPECT_EQ(body->Constraints(), c.expected);
}

// Combined rows are sums of flags: 36 is 4 for the Y position plus 32 for the Y rotation, and 126
// is 14 for position plus 112 for rotation. The labels become test names, so they must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstraintsFieldTest,
    ::testing::Values(ConstraintsCase{"Free", 0, RigidbodyConstraints::None},
                      ConstraintsCase{"HeightFrozen", 4, RigidbodyConstraints::FreezePositionY},
                      ConstraintsCase{"RotationFrozen", 112, RigidbodyConstraints::FreezeRotation},
                      ConstraintsCase{"HeightAndYaw", 36,
                                      RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationY},
                      ConstraintsCase{"AllFrozen", 126, RigidbodyConstraints::FreezeAll}),
    [](const ::testing::TestParamInfo<ConstraintsCase>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace lagoon::physics_test
