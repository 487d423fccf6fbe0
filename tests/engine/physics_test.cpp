// Physics: ray casts with layer masks, trigger entries, rigid bodies with gravity and
// constraints, objects that come and go, fixed steps and steady-state memory.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace lagoon {
namespace {

// Sixty of these make one second, which is why the tests below expect a speed of 9.81 after 60
// steps from rest.
constexpr double kDt = PhysicsWorld::kFixedStep;
// A mask holds one bit per layer; this one matches objects made with layer 8.
constexpr uint32_t kWaterMask = 1u << 8;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The names are held as strings of its own, so an entry can still be read after the objects it
// tells of are destroyed.
struct Contact {
  std::string self;
  std::string other;
  float self_y = 0.0f;  // height of the recording object when it was told
};

// Writes every trigger entry its object hears about into a shared list.
class ContactLog : public Component {
  LAGOON_COMPONENT(ContactLog)

 public:
  explicit ContactLog(std::vector<Contact>* contacts) : contacts_(contacts) {}
  void OnTriggerEnter(GameObject& other) override {
    // The height is taken inside the callback because the object may go on moving in later steps
    // of the same test.
    contacts_->push_back(Contact{Owner().Name(), other.Name(), Owner().Position().y});
  }

 private:
  std::vector<Contact>* contacts_;
};

// What a floating object does on landing: stop falling.
class FreezeOnEntry : public Component {
  LAGOON_COMPONENT(FreezeOnEntry)

 public:
  void OnTriggerEnter(GameObject& /*other*/) override {
    // This runs in the middle of a physics step, so the new constraints have to take hold from
    // there. The owner must have a Rigidbody, as the pointer is used unchecked.
    Owner().GetComponent<Rigidbody>()->SetConstraints(kFreezePositionY);
  }
};

// Removes its own object the moment something enters.
class SelfDestruct : public Component {
  LAGOON_COMPONENT(SelfDestruct)

 public:
  // The flag picks the kind of destruction: at once, in the middle of the callback, or put off
  // until the scene's frame ends.
  explicit SelfDestruct(bool immediate) : immediate_(immediate) {}
  void OnTriggerEnter(GameObject& /*other*/) override {
    if (immediate_) {
      // This deletes the component whose method is running, so nothing after this call may touch a
      // member.
      GetScene().DestroyImmediate(Owner());
    } else {
      GetScene().Destroy(Owner());
    }
  }

 private:
  bool immediate_;
};

// Sets up a scene with a physics world and offers short helpers to fill it, step it and cast rays.
// Members are destroyed in reverse order, which would take the world before the scene, so the
// destructor resets the scene by hand while the world is still there for colliders to leave.
class PhysicsTest : public ::testing::Test {
 protected:
  // Components find the world through the scene's services, so it has to be set before any of them
  // is added.
  PhysicsTest() { scene_.GetServices().physics = &world_; }
  // As the game does: the scene goes first, and each collider leaves the world on its way out.
  ~PhysicsTest() override { owned_scene_.reset(); }

  GameObject& Make(const char* name, Vec3 position, int layer = 0) {
    GameObject& object = scene_.CreateObject(name);
    object.SetPosition(position);
    object.SetLayer(layer);
    return object;
  }
  SphereCollider& Sphere(GameObject& object, float radius, bool trigger = false) {
    auto* collider = object.AddComponent<SphereCollider>();
    // The fields are written after AddComponent, when the collider of an active object may have
    // joined already. The tests count on the next cast or step using the values as they are then.
    collider->radius = radius;
    collider->is_trigger = trigger;
    return *collider;
  }
  BoxCollider& Box(GameObject& object, Vec3 size, bool trigger = false) {
    auto* collider = object.AddComponent<BoxCollider>();
    collider->size = size;
    collider->is_trigger = trigger;
    return *collider;
  }
  MeshCollider& Mesh(GameObject& object, const char* mesh, bool trigger = false) {
    auto* collider = object.AddComponent<MeshCollider>();
    // The mesh is given by name. A name the engine does not know is logged and the collider stays
    // out, as a test below shows.
    collider->mesh = mesh;
    collider->is_trigger = trigger;
    return *collider;
  }
  Rigidbody& Body(GameObject& object, bool kinematic = false) {
    auto* body = object.AddComponent<Rigidbody>();
    body->is_kinematic = kinematic;
    return *body;
  }
  // Each call adds another listener, so an object listened to twice records an entry twice.
  void Listen(GameObject& object) { object.AddComponent<ContactLog>(&contacts_); }
  void Steps(int count) {
    // This steps physics alone. Tweens and deferred destruction belong to the scene's own frame
    // and do not move on here.
    for (int i = 0; i < count; ++i) world_.Step(kDt);
  }
  // "self<other" for each entry heard, in order.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const Contact& c : contacts_) out.push_back(c.self + "<" + c.other);
    return out;
  }
  bool Cast(Vec3 origin, Vec3 direction, uint32_t mask, RaycastHit& hit,
            float max_distance = kInf) {
    return world_.Raycast(Ray{origin, direction}, max_distance, mask, hit);
  }
  // Height after `steps` fixed steps of free fall from rest (Bullet integrates v, then x).
  static double FreeFall(double y0, int steps) {
    // Speed grows before position, so step k falls k * 9.81 * kDt * kDt and the sum gives steps *
    // (steps + 1) / 2. From 10, 60 steps end near 5.013, whereas the continuous formula would give
    // 5.095.
    return y0 - 9.81 * kDt * kDt * steps * (steps + 1) / 2.0;
  }

  std::vector<Contact> contacts_;  // outlives the scene: components point at it
  Log log_;
  std::unique_ptr<Scene> owned_scene_ = std::make_unique<Scene>(log_);
  // This reference dangles once owned_scene_ is reset. After that Make must not be called, while
  // Steps and Cast go through the world and still work.
  Scene& scene_ = *owned_scene_;
  // Declared last because it is built from scene_, which must be bound by then.
  PhysicsWorld world_{scene_};
};

// [Ray casts] --------------------------------------------------------------------------

struct RayCase {
  const char* label;
  Vec3 origin;
  Vec3 direction;
  uint32_t mask;
  float max_distance;
  const char* expected;  // nullptr: no hit
  Vec3 point;
};

// PhysicsTest is a gtest fixture already, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsTheNearestColliderOnTheAskedLayers) {
  // Water at y = 0 on layer 8, a dolphin sphere above it on layer 0, a trigger box off to the side.
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  Sphere(Make("Dolphin", Vec3(0, 2, 0)), 1.0f);
  // The box spans x from 2.5 to 3.5 and has its top at y = 1.5, clear of the rays through the
  // middle. A ray down at x = 3 meets it before the water below.
  Box(Make("Gate", Vec3(3, 1, 0)), Vec3(1.0f), /*trigger=*/true);

  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool got = Cast(c.origin, c.direction, c.mask, hit, c.max_distance);
  ASSERT_EQ(got, c.expected != nullptr) << c.label;
  if (!got) {
    // The early return below depends on this: with no object there is no collider or point to
    // compare.
    EXPECT_EQ(hit.object, nullptr);
    return;
  }
  ASSERT_NE(hit.object, nullptr);
  EXPECT_EQ(hit.object->Name(), c.expected);
  EXPECT_EQ(&hit.collider->Owner(), hit.object);
  EXPECT_NEAR(hit.point.x, c.point.x, 2e-3f);
  EXPECT_NEAR(hit.point.y, c.point.y, 2e-3f);
  EXPECT_NEAR(hit.point.z, c.point.z, 2e-3f);
  EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 2e-3f);
}

// The slanted ray starts at (1, 4, 2) and drops 2 for every 1 along x, so it reaches the water
// after two lengths of its direction, at (3, 0, 3). A zero direction and an origin that is not a
// number must count as misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"water layer only passes the dolphin", Vec3(0, 10, 0), Vec3(0, -1, 0), kWaterMask,
                kInf, "WaterSurface", Vec3(0, 0, 0)},
        RayCase{"water layer, off centre, slanted", Vec3(1, 4, 2), Vec3(1, -2, 0.5f), kWaterMask,
                kInf, "WaterSurface", Vec3(3, 0, 3)},
        RayCase{"all layers: the nearest is the dolphin", Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers,
                kInf, "Dolphin", Vec3(0, 3, 0)},
        RayCase{"another layer misses the water", Vec3(1, 10, 1), Vec3(0, -1, 0), 1u << 3,
                kInf, nullptr, Vec3(0)},
        RayCase{"the water is hit from the side it faces only", Vec3(1, -5, 1), Vec3(0, 1, 0), kWaterMask,
                kInf, nullptr, Vec3(0)},
        RayCase{"beyond the water's edge", Vec3(5.5f, 10, 0), Vec3(0, -1, 0), kWaterMask,
                kInf, nullptr, Vec3(0)},
        RayCase{"too short to reach", Vec3(1, 10, 1), Vec3(0, -1, 0), kWaterMask, 9.5f, nullptr, Vec3(0)},
        RayCase{"triggers are hit too", Vec3(3, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers,
                kInf, "Gate", Vec3(3, 1.5f, 0)},
        RayCase{"no direction", Vec3(0, 10, 0), Vec3(0), PhysicsWorld::kAllLayers,
                kInf, nullptr, Vec3(0)},
        RayCase{"not a number", Vec3(0, kNaN, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers,
                kInf, nullptr, Vec3(0)}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return "Case" + std::to_string(param.index); });

// The casts run right after the transform is changed and no step is made at all, so a pose kept
// from an earlier step or cast would give wrong answers here.
TEST_F(PhysicsTest, RaysFollowTheTransformAsItIsNow) {
  GameObject& parent = Make("Parent", Vec3(0.0f));
  GameObject& water = scene_.CreateObject("WaterSurface", &parent);
  Mesh(water, "Plane");
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(4, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));

  // Moved and shrunk by code, with no step in between.
  parent.SetPosition(Vec3(0, 2, 0));
  parent.SetLocalScale(Vec3(0.5f));
  EXPECT_FALSE(Cast(Vec3(4, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  ASSERT_TRUE(Cast(Vec3(2, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);

  // Turned on its side, the plane faces +X.
  water.SetLocalEuler(Vec3(0, 0, -90));
  ASSERT_TRUE(Cast(Vec3(10, 2.5f, 0.5f), Vec3(-1, 0, 0), PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedCollidersAreNotHit) {
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  GameObject& dolphin = Make("Dolphin", Vec3(0, 2, 0));
  SphereCollider& body = Sphere(dolphin, 1.0f);
  // The result is made anew on each call, so a name left from an earlier hit cannot hide a miss.
  auto nearest = [&]() -> std::string {
    RaycastHit hit;
    return Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit) ? hit.object->Name() : "none";
  };
  ASSERT_EQ(nearest(), "Dolphin");
  dolphin.SetActive(false);
  EXPECT_EQ(nearest(), "WaterSurface");
  dolphin.SetActive(true);
  EXPECT_EQ(nearest(), "Dolphin");
  body.SetEnabled(false);
  EXPECT_EQ(nearest(), "WaterSurface");
  body.SetEnabled(true);
  EXPECT_EQ(nearest(), "Dolphin");
  // The object still exists until the frame ends, yet rays must pass it from this call on.
  scene_.Destroy(dolphin);  // pending until the frame ends: already gone for physics
  EXPECT_EQ(nearest(), "WaterSurface");
  scene_.Step(kDt);
  EXPECT_EQ(nearest(), "WaterSurface");
}

TEST_F(PhysicsTest, ObjectsStartedInactiveJoinWhenActivated) {
  GameObject& dolphin = Make("Dolphin", Vec3(0.0f));
  dolphin.SetActive(false);
  Sphere(dolphin, 1.0f);  // no Awake yet, so not in the world yet
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  dolphin.SetActive(true);
  EXPECT_TRUE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
}

// The cast and the three steps all give the world a reason to look at the collider, yet the log
// may hold one line at the end.
TEST_F(PhysicsTest, UnknownMeshIsReportedAndTakesNoPart) {
  Mesh(Make("Odd", Vec3(0.0f)), "Teapot");
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  Steps(3);
  ASSERT_EQ(log_.Lines().size(), 1u);  // said once, not every step
  EXPECT_NE(log_.Lines()[0].find("\"Teapot\""), std::string::npos);
}

// A case carries a plain function pointer. The lambdas below convert to it because they capture
// nothing; kNaN and kInf are globals.
struct BadValueCase {
  const char* label;
  void (*spoil)(GameObject& object);
};

class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValueCase> {};

// Whatever a scene file or a tween puts in, nothing breaks: the collider just takes no part.
TEST_P(BadValueTest, ColliderWithUnusableValuesIsLeftOut) {
  GameObject& object = Make("odd", Vec3(0.0f));
  Sphere(object, 1.0f);
  Box(object, Vec3(1.0f));
  Mesh(object, "Plane");
  // Kinematic, so gravity does not carry the object away from the fish.
  Body(object, /*kinematic=*/true);
  // Spoiled after everything was added, so colliders that were usable turn bad while they are part
  // of the world.
  GetParam().spoil(object);
  GameObject& fish = Make("fish", Vec3(0, 0.5f, 0));
  Sphere(fish, 0.5f, true);
  Body(fish);
  Listen(fish);
  Steps(3);
  RaycastHit hit;
  // At x = 3, z = 3 the ray passes well clear of the fish and would hit the plane, were it still
  // taking part. The sphere and the box are covered by the fish, which would hear of them.
  EXPECT_FALSE(Cast(Vec3(3, 10, 3), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit)) << GetParam().label;
  EXPECT_TRUE(contacts_.empty()) << GetParam().label;  // the fish sits inside all three
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadValueTest,
    ::testing::Values(
        BadValueCase{"position not a number", [](GameObject& o) { o.SetPosition(Vec3(0, kNaN, 0)); }},
        BadValueCase{"scale infinite", [](GameObject& o) { o.SetLocalScale(Vec3(kInf)); }},
        BadValueCase{"rotation not a number", [](GameObject& o) { o.SetLocalEuler(Vec3(kNaN)); }},
        BadValueCase{"sizes not numbers",
                     [](GameObject& o) {
                       // In this case the transform stays good and each collider gets one bad
                       // value of its own, so one bad collider cannot stand in for the others.
                       o.GetComponent<SphereCollider>()->radius = kNaN;
                       o.GetComponent<BoxCollider>()->size = Vec3(1, kInf, 1);
                       o.GetComponent<MeshCollider>()->center = Vec3(kNaN);
                     }}),
    [](const ::testing::TestParamInfo<BadValueCase>& param) { return "Case" + std::to_string(param.index); });

// At zero scale the shapes have no extent left. Losing its colliders must not cost the object its
// motion.
TEST_F(PhysicsTest, ZeroScaleBodyStillFalls) {
  GameObject& dot = Make("dot", Vec3(0, 10, 0));
  dot.SetLocalScale(Vec3(0.0f));
  Sphere(dot, 1.0f);
  Box(dot, Vec3(1.0f));
  Mesh(dot, "Quad");
  Body(dot);
  Steps(10);
  EXPECT_NEAR(dot.Position().y, FreeFall(10.0, 10), 1e-3);
}

TEST_F(PhysicsTest, UnusableMassStillFalls) {
  // Bullet takes a mass of zero to mean a static body, so passing it straight on would leave the
  // fish hanging. Negative, infinite and undefined masses must not stop the fall either.
  const float masses[] = {0.0f, -3.0f, kNaN, kInf};
  for (float mass : masses) {
    GameObject& fish = Make("fish", Vec3(0, 10, 0));
    Sphere(fish, 0.5f);
    Body(fish).mass = mass;
    Steps(10);
    EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 10), 1e-3) << mass;
    // The next fish starts at the same place, only 0.15 above where this one has got to. Left in,
    // the two spheres would overlap and push each other.
    scene_.DestroyImmediate(fish);
  }
}

// [Triggers] ---------------------------------------------------------------------------

TEST_F(PhysicsTest, FallingBodyEntersTriggerOncePerEntry) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4, 1, 4), /*trigger=*/true);  // top at y = 0.5
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0, 3, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  Listen(fish);

  Steps(60);  // one second: falls through the box and out of it
  // Both sides hear, and the object that was added first hears first. The second record is
  // therefore the fish's own, which the height checks below rely on.
  ASSERT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "fish<pool"}));
  // Entered when the sphere reached the top of the box.
  EXPECT_GT(contacts_[1].self_y, 0.8f);
  // The sphere touches the box with its centre at 1.0. It falls about 0.1 per step by then, so the
  // first step that sees the overlap finds it slightly below that.
  EXPECT_LE(contacts_[1].self_y, 1.0f);
  // The trigger did not push: still exact free fall.
  EXPECT_NEAR(fish.Position().y, FreeFall(3.0, 60), 1e-3);
  EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
  // Sixty steps from y = 3 end near -1.99, with the whole sphere below the box's underside at
  // -0.5.
  EXPECT_LT(fish.Position().y, -0.5f);  // out of the box again

  // Put back above the box by code: it falls in again and is reported again.
  fish.SetPosition(Vec3(0, 3, 0));
  // Moving an object by code keeps its speed, so the second fall would otherwise begin at the
  // speed the first one ended with.
  body.SetVelocity(Vec3(0.0f));
  Steps(60);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "fish<pool", "pool<fish", "fish<pool"}));
}

TEST_F(PhysicsTest, StayingInsideReportsNothingMore) {
  Box(Make("pool", Vec3(0.0f)), Vec3(10.0f), true);
  Listen(*scene_.FindByName("pool"));
  GameObject& fish = Make("fish", Vec3(0, 2, 0));
  Sphere(fish, 0.5f);
  // Without gravity the fish stays at y = 2, inside a box that reaches 5 up and down, for all 120
  // steps. One entry is due, not one per step.
  Body(fish).use_gravity = false;
  Steps(120);
  EXPECT_EQ(Heard(), std::vector<std::string>{"pool<fish"});
}

TEST_F(PhysicsTest, EveryActiveEnabledComponentOfBothObjectsHears) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4, 1, 4), true);
  Listen(pool);
  // The middle one of the pool's three listeners is disabled, so the pool should account for two
  // entries, not three.
  pool.AddComponent<ContactLog>(&contacts_)->SetEnabled(false);
  Listen(pool);
  // The sphere's underside is at 0.4 and the box's top at 0.5, so they overlap from the start and
  // one step is enough.
  GameObject& fish = Make("fish", Vec3(0, 0.9f, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  Listen(fish);
  Steps(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "pool<fish", "fish<pool"}));
}

// What moves, what it passes through, and how often each side should hear of it. The kinematic
// flag matters only when a body is added.
struct MoverCase {
  const char* label;
  bool body;
  bool kinematic;
  const char* mover_mesh;  // nullptr: a sphere
  const char* gate_mesh;   // nullptr: a box
  int expected_entries;    // per side
};

class MovedByTweenTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

// The game moves objects with tweens, through the scene's frame, physics first.
TEST_P(MovedByTweenTest, EntersTriggerAsTheTweenCarriesIt) {
  const MoverCase& c = GetParam();
  // With this hook each scene frame steps physics once, before the tweens move anything. A
  // position set by a tween is therefore seen by the physics of the next frame.
  scene_.SetPhaseHook(FramePhase::Physics, [this] { world_.Step(kDt); });
  GameObject& gate = Make("gate", Vec3(0.0f));
  if (c.gate_mesh != nullptr) {
    Mesh(gate, c.gate_mesh, true);
    gate.SetLocalScale(Vec3(2.0f));
  } else {
    Box(gate, Vec3(1.0f), true);
  }
  Listen(gate);
  GameObject& toy = Make("toy", Vec3(0, 0, -5));
  if (c.mover_mesh != nullptr) {
    // A ring flying flat, crossing the gate's plane.
    Mesh(toy, c.mover_mesh);
    toy.SetLocalEuler(Vec3(90, 0, 0));
  } else {
    Sphere(toy, 0.25f);
  }
  if (c.body) {
    Rigidbody& rb = Body(toy, c.kinematic);
    // The tween sets the path; gravity would add a fall of its own to a dynamic body.
    rb.use_gravity = false;
  }
  Listen(toy);
  // Ten units in a second average a sixth of a unit per frame, less than the sphere's width of
  // half a unit, so it does not jump across the gate.
  scene_.Tweens().Move(toy, Vec3(0, 0, 5), 1.0f);
  // Ninety frames outlast the tween by half a second, which leaves time for a wrong second entry
  // to show up.
  for (int i = 0; i < 90; ++i) scene_.Step(kDt);
  EXPECT_NEAR(toy.Position().z, 5.0f, 1e-4f) << c.label;  // the tween, not the simulation, moved it
  std::vector<std::string> expected;
  // For zero entries the list stays empty, so the case passes only if nobody hears anything.
  for (int i = 0; i < c.expected_entries; ++i) {
    expected.push_back("gate<toy");
    expected.push_back("toy<gate");
  }
  EXPECT_EQ(Heard(), expected) << c.label;
}

// The last row has no Rigidbody on either side and expects silence, although the toy passes right
// through the gate.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovedByTweenTest,
    ::testing::Values(MoverCase{"kinematic body", true, true, nullptr, nullptr, 1},
                      MoverCase{"dynamic body teleported each frame", true, false, nullptr, nullptr, 1},
                      MoverCase{"kinematic body through a quad", true, true, nullptr, "Quad", 1},
                      MoverCase{"flat ring through a quad", true, true, "Quad", "Quad", 1},
                      MoverCase{"no body: static against static", false, false, nullptr, nullptr, 0}));

// The three colliders overlap and two of them are triggers, but none has a Rigidbody, and without
// one on either side no entry is reported.
TEST_F(PhysicsTest, StaticOverlapsNeverReport) {
  Box(Make("a", Vec3(0.0f)), Vec3(2.0f), true);
  Listen(*scene_.FindByName("a"));
  Sphere(Make("b", Vec3(0.5f, 0, 0)), 1.0f, true);
  Listen(*scene_.FindByName("b"));
  Mesh(Make("c", Vec3(0.0f)), "Plane");
  Listen(*scene_.FindByName("c"));
  Steps(5);
  EXPECT_TRUE(contacts_.empty());
}

TEST_F(PhysicsTest, TwoSolidBodiesDoNotReportButPushEachOther) {
  GameObject& ground = Make("ground", Vec3(0.0f));
  Mesh(ground, "Plane");
  Listen(ground);
  GameObject& ball = Make("ball", Vec3(0, 2, 0));
  Sphere(ball, 0.5f);
  Body(ball);
  Steps(120);
  EXPECT_TRUE(contacts_.empty());
  // Without a contact the ball would be near y = -17.8 after two seconds. Its radius is 0.5, so
  // resting means a centre at that height, give or take what the solver leaves.
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);  // resting on the plane
}

TEST_F(PhysicsTest, TiltedBoxLandsFlatOnTheGround) {
  Mesh(Make("ground", Vec3(0.0f)), "Plane");
  GameObject& crate = Make("crate", Vec3(0, 2, 0));
  crate.SetLocalEuler(Vec3(0, 0, 25));
  Box(crate, Vec3(1.0f));
  Body(crate);
  // Four seconds, enough to fall, tip over and come to rest.
  Steps(240);
  // The simulation turned it: one face down, its centre half a unit up.
  const Vec3 up = crate.Rotation() * Vec3(0, 1, 0);
  // The crate may end on any face, so its own up axis may point along any world axis. The largest
  // part is close to 1 when it lines up with one of them; at the starting tilt of 25 degrees it is
  // about 0.906.
  const float flatness = std::max({std::abs(up.x), std::abs(up.y), std::abs(up.z)});
  EXPECT_GT(flatness, 0.999f);
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TriggerThatWasInactiveReportsWhenItComesBack) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4.0f), true);
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0.0f));
  Sphere(fish, 0.5f);
  // The fish floats in the middle of the pool throughout, so entries can come only from the pool
  // going away and coming back.
  Body(fish).use_gravity = false;
  pool.SetActive(false);
  Steps(3);
  EXPECT_TRUE(contacts_.empty());
  pool.SetActive(true);
  Steps(3);
  EXPECT_EQ(Heard(), std::vector<std::string>{"pool<fish"});
  // Now just the collider goes. The pool and its listener stay active, and the overlap must still
  // count as new when the collider returns.
  pool.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(3);
  pool.GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "pool<fish"}));
}

TEST_F(PhysicsTest, DestroyedTriggerNoLongerReports) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4, 1, 4), true);
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0, 3, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  Listen(fish);
  // Gone before the first step. The fish then falls through the place where the pool was and must
  // hear nothing of it.
  scene_.DestroyImmediate(pool);
  Steps(60);
  EXPECT_TRUE(contacts_.empty());
}

class SelfDestructTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The bomb's components are called in the order they were added: the first listener records the
// entry, SelfDestruct removes the object, and the second listener must be skipped. The fish must
// be skipped as well, since its partner is going or gone.
TEST_P(SelfDestructTest, ObjectDestroyingItselfInItsCallbackIsSafe) {
  const bool immediate = GetParam();
  // The bomb is added first, so its side hears first.
  GameObject& bomb = Make("bomb", Vec3(0.0f));
  Box(bomb, Vec3(2.0f), true);
  Listen(bomb);
  bomb.AddComponent<SelfDestruct>(immediate);
  Listen(bomb);  // after the destruction: must not hear
  // Unlike the reference, the handle can still be asked once the bomb is destroyed; it then turns
  // false.
  Handle<GameObject> bomb_handle(&bomb);
  // The sphere reaches down to 0.7 and the bomb up to 1.0, so the very first step reports the
  // entry.
  GameObject& fish = Make("fish", Vec3(0, 1.2f, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  Listen(fish);  // its partner is gone before its turn

  Steps(1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"bomb<fish"});
  scene_.Step(kDt);  // ends the frame: a deferred destruction happens here
  EXPECT_FALSE(bomb_handle);
  Steps(30);
  EXPECT_EQ(Heard(), std::vector<std::string>{"bomb<fish"});
  RaycastHit hit;
  // The ray at x = 0.9, y = 0.9 would cross the bomb, which reached 1 to each side, but passes the
  // fish's radius of 0.5.
  EXPECT_FALSE(Cast(Vec3(0.9f, 0.9f, 10), Vec3(0, 0, -1), PhysicsWorld::kAllLayers, hit));  // misses the fish
}

INSTANTIATE_TEST_SUITE_P(Modes, SelfDestructTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                           return mode.param ? std::string("Immediate") : std::string("EndOfFrame");
                         });

// [Rigid bodies] -----------------------------------------------------------------------

TEST_F(PhysicsTest, FishLandingOnWaterStopsFalling) {
  GameObject& water = Make("WaterSurface", Vec3(0.0f), 8);
  Mesh(water, "Plane");
  GameObject& fish = Make("Fish", Vec3(1, 2, 1));
  Sphere(fish, 0.25f, /*trigger=*/true);  // passes through the water, never bounces off it
  Rigidbody& body = Body(fish);
  // Added before the listener, so by the time the entry is recorded the body is already frozen.
  fish.AddComponent<FreezeOnEntry>();
  Listen(fish);

  Steps(60);
  ASSERT_EQ(Heard(), std::vector<std::string>{"Fish<WaterSurface"});
  EXPECT_EQ(body.Constraints(), kFreezePositionY);
  // Freezing an axis also clears the speed along it; otherwise the fall would still show here.
  EXPECT_EQ(body.Velocity().y, 0.0f);
  const float landed = fish.Position().y;
  // The sphere touches the water at 0.25 and falls about 0.1 in a step by then, so the range
  // allows for the step in which the overlap is found.
  EXPECT_NEAR(landed, 0.25f, 0.15f);
  Steps(60);
  // Compared exactly, since a frozen axis must not creep even by a rounding error.
  EXPECT_EQ(fish.Position().y, landed);  // gravity no longer pulls it down
  EXPECT_EQ(body.Velocity().y, 0.0f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxesAndAreReplacedWhole) {
  GameObject& fish = Make("fish", Vec3(0, 5, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  body.SetConstraints(kFreezeAll);
  body.SetVelocity(Vec3(1, 2, 3));
  // The frozen axes are filtered when the velocity is set, before any step has run.
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  Steps(30);
  EXPECT_EQ(fish.Position(), Vec3(0, 5, 0));

  // The new set takes the place of the old one. Were the two combined, X and Z would stay frozen
  // and the fish would not move.
  body.SetConstraints(kFreezePositionY);  // X and Z are free again
  body.SetVelocity(Vec3(1, 2, 3));
  Steps(30);
  // Half a second at speeds 1 and 3 gives 0.5 along x and 1.5 along z.
  EXPECT_NEAR(fish.Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(fish.Position().y, 5.0f);
  EXPECT_NEAR(fish.Position().z, 1.5f, 1e-4f);
  EXPECT_EQ(body.Velocity(), Vec3(1, 0, 3));

  body.SetConstraints(kFreezeNone);
  Steps(30);
  // The fall begins from rest: the upward speed of 2 asked for while Y was frozen was dropped, not
  // kept for later.
  EXPECT_NEAR(fish.Position().y, FreeFall(5.0, 30), 1e-3);
}

TEST_F(PhysicsTest, BodiesMovedByCodeKeepTheirVelocity) {
  GameObject& fish = Make("fish", Vec3(0, 50, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  Steps(30);
  const float speed = body.Velocity().y;
  fish.SetPosition(Vec3(7, 100, 0));
  Steps(1);
  EXPECT_NEAR(fish.Position().x, 7.0f, 1e-5f);
  // After 30 steps the speed is about -4.905. One more step makes it -5.069 and moves the fish
  // down 0.084 from its new place, so the jump from 50 to 100 adds no speed.
  EXPECT_NEAR(fish.Position().y, 100.0f + (speed - 9.81f * kDt) * kDt, 1e-4);
  EXPECT_NEAR(body.Velocity().y, speed - 9.81f * kDt, 1e-4);
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffAndKinematicBodiesIgnoreIt) {
  GameObject& floating = Make("floating", Vec3(0, 5, 0));
  Sphere(floating, 0.5f);
  Body(floating).use_gravity = false;
  GameObject& held = Make("held", Vec3(3, 5, 0));
  Sphere(held, 0.5f);
  Body(held, /*kinematic=*/true);
  Steps(30);
  // Exact again: neither object may drift at all, one because gravity is off and the other because
  // it is kinematic.
  EXPECT_EQ(floating.Position(), Vec3(0, 5, 0));
  EXPECT_EQ(held.Position(), Vec3(3, 5, 0));
}

TEST_F(PhysicsTest, RemovedBodyLeavesItsCollidersStatic) {
  GameObject& fish = Make("fish", Vec3(0, 5, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  Steps(10);
  // This takes the body out of the world while the component stays on its object, so what follows
  // shows the collider alone.
  world_.Remove(body);  // what destroying the component does
  const Vec3 at = fish.Position();
  Steps(10);
  EXPECT_EQ(fish.Position(), at);
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(0, 20, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  // The sphere's top is half a unit above the place where the fall stopped, so the collider stayed
  // where the body had brought it.
  EXPECT_NEAR(hit.point.y, at.y + 0.5f, 2e-3f);
}

// [Stepping] ---------------------------------------------------------------------------

TEST_F(PhysicsTest, FixedStepsWhateverTheFrameLength) {
  GameObject& fish = Make("fish", Vec3(0, 10, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  for (int i = 0; i < 60; ++i) world_.Step(1.0 / 60);
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 60), 1e-4);
  for (int i = 0; i < 60 * 9; ++i) world_.Step(kDt / 9);  // nine of these add up to just under a step
  // A step moves the fish about 0.33 at this speed, so a single step too many or too few would
  // stand out against the tolerance.
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 120), 1e-4);
  world_.Step(kDt / 2);  // half a step waits for the other half
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 120), 1e-4);
  world_.Step(0.0);
  world_.Step(-1.0);
  // None of these three calls may disturb the half step already saved up. The half that follows
  // must complete exactly step 121; a NaN added to the saved time would stop that.
  world_.Step(std::numeric_limits<double>::quiet_NaN());
  world_.Step(kDt / 2);
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 121), 1e-4);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
  // Each run builds its own log, scene and world, so nothing carries over from one to the next.
  auto run = [](std::vector<Vec3>& path) {
    Log log;
    auto owned = std::make_unique<Scene>(log);
    Scene& scene = *owned;
    PhysicsWorld world(scene);
    scene.GetServices().physics = &world;
    scene.CreateObject("ground").AddComponent<MeshCollider>();  // a "Plane"
    for (int i = 0; i < 4; ++i) {
      GameObject& ball = scene.CreateObject("ball");
      const float f = static_cast<float>(i);
      ball.SetPosition(Vec3(0.3f * f, 1.0f + 1.1f * f, 0.1f * f));  // a stack that topples
      ball.AddComponent<SphereCollider>()->radius = 0.5f;
      ball.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 180; ++i) {
      world.Step(kDt);
      for (GameObject* object : scene.AllObjects()) path.push_back(object->Position());
    }
    // The world was declared after the scene and would be destroyed first, so the scene is
    // released by hand here, as in the fixture.
    owned.reset();
  };
  std::vector<Vec3> first;
  std::vector<Vec3> second;
  run(first);
  run(second);
  // Compared without a tolerance: every recorded position of the two runs must be equal.
  EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, WorldOutlivingItsSceneHoldsNothingOfIt) {
  GameObject& fish = Make("fish", Vec3(0, 1, 0));
  Sphere(fish, 0.5f, true);
  Body(fish);
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  Steps(5);
  // From here on fish and scene_ refer to nothing, and the rest of the test goes through the world
  // alone. The fixture's destructor resets the same pointer again, which does nothing when it is
  // empty.
  owned_scene_.reset();  // every OnDestroy takes its part out of the world
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  Steps(5);  // and stepping an empty world touches nothing
}

// Bullet allocates through its own hook; count what it asks for.
std::atomic<long> g_bullet_allocations{0};
void* CountingAlloc(size_t size) {
  // Only the total matters and no other data hangs on it, so relaxed order is enough.
  g_bullet_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
// Has to match malloc above. The fixture's world was built before the hook went in, so blocks from
// Bullet's default allocator, also malloc and free, may come through here too.
void CountingFree(void* p) { std::free(p); }

TEST_F(PhysicsTest, SteadyStateStepsAllocateNothingInBullet) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  // The trigger holds the ball, the fish and the mover all along, so steps with lasting overlaps
  // are part of what is measured.
  Box(Make("pool", Vec3(0.0f)), Vec3(20, 4, 20), true);
  GameObject& ball = Make("ball", Vec3(0, 1, 0));
  Sphere(ball, 0.5f);
  Body(ball);  // comes to rest on the plane, inside the pool
  GameObject& fish = Make("fish", Vec3(2, 1, 0));
  Sphere(fish, 0.25f, true);
  Body(fish).SetConstraints(kFreezePositionY);
  GameObject& mover = Make("mover", Vec3(-2, 0.5f, 0));
  Box(mover, Vec3(0.5f));
  Body(mover, true);
  // Two seconds for the ball to settle and for Bullet's buffers to grow to the size they need,
  // before counting starts.
  Steps(120);
  const long before = g_bullet_allocations.load();
  for (int i = 0; i < 120; ++i) {
    // Moved by code every step, but into nothing new.
    mover.SetPosition(Vec3(-2.0f + 0.05f * static_cast<float>(i % 2), 0.5f, 0.0f));
    world_.Step(kDt);
  }
  const long during = g_bullet_allocations.load() - before;
  // The hook is global to Bullet, so the default is put back before the fixture is torn down and
  // other tests run.
  btAlignedAllocSetCustom(nullptr, nullptr);
  EXPECT_EQ(during, 0);
  EXPECT_GT(before, 0);  // the hook did see the world being built
}

}  // namespace
}  // namespace lagoon
