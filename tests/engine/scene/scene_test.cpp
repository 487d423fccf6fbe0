// Scene graph, component lifecycle and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace lagoon {
namespace {

// Records its lifecycle calls into a shared journal.
class Recorder : public Component {
  LAGOON_COMPONENT(Recorder)

 public:
  // Without a journal the recorder stays silent, which lets a test add one merely as a component
  // to find.
  Recorder(std::vector<std::string>* journal = nullptr, std::string label = {}, int order = 0)
      : journal_(journal), label_(std::move(label)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

 private:
  // Entries read "label:call", such as "a:start", so one journal shows the order of calls across
  // several recorders.
  void Note(const char* what) {
    if (journal_ != nullptr) journal_->push_back(label_ + ":" + what);
  }
  std::vector<std::string>* journal_;
  std::string label_;
  int order_;
};

// Destroys its victim in Update and looks for it again in LateUpdate.
class Killer : public Component {
  LAGOON_COMPONENT(Killer)

 public:
  Handle<GameObject> victim;
  bool saw_victim_in_late = false;
  // The handle is dereferenced unchecked, so the victim must be set and alive whenever this runs;
  // the test that uses it steps a single frame.
  void Update() override { GetScene().Destroy(*victim); }
  void LateUpdate() override { saw_victim_in_late = static_cast<bool>(victim); }
};

// Counts how often it was enabled and disabled.
class Toggle : public Component {
  LAGOON_COMPONENT(Toggle)

 public:
  void OnEnable() override { ++enabled; }
  void OnDisable() override {
    ++disabled;
    // Also counted outside the component, because a test cannot read `disabled` once the component
    // has been destroyed.
    if (disabled_total != nullptr) ++*disabled_total;
  }
  int enabled = 0;
  int disabled = 0;
  int* disabled_total = nullptr;  // outlives the component
};

// A script whose Update comes from its base, and one with only a LateUpdate: the frame
// must still reach both (it visits only the types that define a call).
class Ticker : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};
class DerivedTicker : public Ticker {
  LAGOON_COMPONENT(DerivedTicker)
};
class LateOnly : public Component {
  LAGOON_COMPONENT(LateOnly)

 public:
  void LateUpdate() override { ++lates; }
  int lates = 0;
};

class SceneTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the scene: OnDestroy writes to it at tear-down
  // The scene is built from the log, so the log comes first and goes last.
  Log log_;
  Scene scene_{log_};
};

// The manager is created second but has order -100, so it goes first in each phase. The phases do
// not interleave: every Start is done before the first Update, and every Update before the first
// LateUpdate.
TEST_F(SceneTest, StartRunsInExecutionOrderBeforeTheFirstUpdate) {
  scene_.CreateObject("a").AddComponent<Recorder>(&journal, "a", 0);
  scene_.CreateObject("manager").AddComponent<Recorder>(&journal, "m", -100);
  journal.clear();  // Awake ran at creation
  scene_.Step(1.0 / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"m:start", "a:start", "m:update", "a:update", "m:late", "a:late"}));
}

TEST_F(SceneTest, InactiveObjectsNeitherWakeNorUpdateUntilActivated) {
  GameObject& parent = scene_.CreateObject("parent");
  parent.SetActive(false);
  scene_.CreateObject("child", &parent).AddComponent<Recorder>(&journal, "c");
  scene_.Step(0.1);
  EXPECT_TRUE(journal.empty());
  // Awake runs inside SetActive, before any frame; Start waits for the next Step and comes just
  // ahead of the first Update.
  parent.SetActive(true);
  EXPECT_EQ(journal, std::vector<std::string>{"c:awake"});
  scene_.Step(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:start", "c:update", "c:late"}));
}

// An object counts as active only if it and everything above it are. OnEnable and OnDisable run
// when that combined state changes, not each time a flag is set.
TEST_F(SceneTest, EnableAndDisableFollowActivityInTheHierarchy) {
  GameObject& parent = scene_.CreateObject("parent");
  GameObject& child = scene_.CreateObject("child", &parent);
  Toggle* toggle = child.AddComponent<Toggle>();
  EXPECT_EQ(toggle->enabled, 1);
  parent.SetActive(false);
  EXPECT_EQ(toggle->disabled, 1);
  child.SetActive(false);  // already out: nothing new
  // The child's own flag is still off, so turning the parent on must not enable it; only the
  // child's SetActive(true) brings the count to 2.
  parent.SetActive(true);
  EXPECT_EQ(toggle->enabled, 1);
  child.SetActive(true);
  EXPECT_EQ(toggle->enabled, 2);
  // Starts at the 1 counted so far and is a local, so it can still be read after Step has
  // destroyed the toggle. The OnDisable that destruction causes makes it 2.
  int disabled_total = toggle->disabled;
  toggle->disabled_total = &disabled_total;
  scene_.Destroy(parent);
  scene_.Step(0.1);
  EXPECT_EQ(disabled_total, 2);  // destruction disables first
}

TEST_F(SceneTest, FrameCallsReachInheritedAndLateOnlyHooks) {
  auto* derived = scene_.CreateObject("derived").AddComponent<DerivedTicker>();
  auto* late = scene_.CreateObject("late").AddComponent<LateOnly>();
  // Equality, not a bit test: an inherited Update must be noticed, and a hook that the type does
  // not define must not be claimed.
  EXPECT_EQ(derived->FrameCalls(), Component::kCallsUpdate);
  EXPECT_EQ(late->FrameCalls(), Component::kCallsLateUpdate);
  // Two frames must give exactly two calls, so an object visited twice in a frame or dropped after
  // the first would show.
  scene_.Step(0.1);
  scene_.Step(0.1);
  EXPECT_EQ(derived->updates, 2);
  EXPECT_EQ(late->lates, 2);
}

TEST_F(SceneTest, ActivityFollowsReparentingUnderAnInactiveObject) {
  GameObject& hidden = scene_.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& mover = scene_.CreateObject("mover");
  GameObject& leaf = scene_.CreateObject("leaf", &mover);
  auto* ticker = leaf.AddComponent<DerivedTicker>();
  scene_.Step(0.1);
  // No flag is touched here: moving under an inactive parent is enough to take the whole subtree
  // out, down to the leaf two levels below. The next Step then leaves `updates` at 1.
  mover.SetParent(&hidden);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_FALSE(ticker->IsActiveAndEnabled());
  scene_.Step(0.1);
  EXPECT_EQ(ticker->updates, 1);
  mover.SetParent(nullptr);
  // Switched off by its own flag while its ancestors are active, so the state no longer depends on
  // `hidden`, and activating that must not bring the leaf back.
  leaf.SetActive(false);
  hidden.SetActive(true);  // no longer above: changes nothing below mover
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  leaf.SetActive(true);
  EXPECT_TRUE(ticker->IsActiveAndEnabled());
  scene_.Step(0.1);
  EXPECT_EQ(ticker->updates, 2);
}

TEST_F(SceneTest, DestroyedObjectsReadAsNoneAfterTheFrame) {
  GameObject& parent = scene_.CreateObject("parent");
  GameObject& child = scene_.CreateObject("child", &parent);
  Recorder* recorder = child.AddComponent<Recorder>(&journal, "c");
  // One handle is to the object being destroyed and one to a component on its child, since
  // destroying the parent must clear both.
  Handle<GameObject> parent_handle(&parent);
  Handle<Recorder> recorder_handle(recorder);
  scene_.Step(0.1);

  // Only marks the parent for destruction; the next Step carries it out, along with the child and
  // its components.
  scene_.Destroy(parent);
  EXPECT_TRUE(parent_handle);  // still there for the rest of the frame
  scene_.Step(0.1);
  EXPECT_FALSE(parent_handle);
  EXPECT_FALSE(recorder_handle);
  EXPECT_EQ(recorder_handle.Get(), nullptr);
  EXPECT_EQ(journal.back(), "c:destroy");
  EXPECT_TRUE(scene_.Roots().empty());

  // A new object in the recycled slot is not the old one.
  GameObject& reuse = scene_.CreateObject("reuse");
  EXPECT_FALSE(parent_handle);
  EXPECT_TRUE(Handle<GameObject>(&reuse));
}

// The victim is destroyed in Update, still found in LateUpdate of the same frame, and gone by the
// time Step returns. Scripts later in a frame can therefore rely on objects that were there when
// it began.
TEST_F(SceneTest, DestroyInsideUpdateIsAppliedAtTheEndOfTheFrame) {
  GameObject& victim = scene_.CreateObject("victim");
  auto* killer = scene_.CreateObject("killer").AddComponent<Killer>();
  killer->victim = Handle<GameObject>(&victim);
  scene_.Step(0.1);
  EXPECT_TRUE(killer->saw_victim_in_late);
  EXPECT_FALSE(killer->victim);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  GameObject& pivot = scene_.CreateObject("pivot");
  pivot.SetLocalPosition({10, 0, 0});
  pivot.SetLocalEuler({0, 90, 0});
  pivot.SetLocalScale({2, 2, 2});
  GameObject& item = scene_.CreateObject("item");
  item.SetLocalPosition({10, 0, 5});

  // Keeping the world pose means solving for new local values. The offset from the pivot is (0, 0,
  // 5); undoing the yaw of 90 turns it into (-5, 0, 0), and undoing the scale of 2 gives (-2.5, 0,
  // 0). The local scale has to become a half for the world scale to stay 1.
  item.SetParent(&pivot, true);
  EXPECT_NEAR(glm::distance(item.Position(), Vec3(10, 0, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(item.LocalPosition(), Vec3(-2.5f, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(item.LossyScale(), Vec3(1, 1, 1)), 0.0f, 1e-5f);

  // Here the local values stay and the pose gives way: with no parent the local (-2.5, 0, 0)
  // becomes the world position.
  item.SetParent(nullptr, false);
  EXPECT_NEAR(glm::distance(item.Position(), Vec3(-2.5f, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(item.Path(), "item");
}

TEST_F(SceneTest, EulerAnglesRoundTripInZxyOrder) {
  for (Vec3 euler : {Vec3(0, 180, 0), Vec3(30, 45, 60), Vec3(350, 10, 0), Vec3(0, 0, 270)}) {
    const Vec3 back = EulerFromQuat(QuatFromEuler(euler));
    const Quat a = QuatFromEuler(euler);
    const Quat b = QuatFromEuler(back);
    // Rotations are compared, not angles, because different angles can mean the same turn, such as
    // 350 and -10. The absolute value is needed since a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << euler.x << "," << euler.y << "," << euler.z;
  }
  // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it down.
  EXPECT_NEAR(glm::distance(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(QuatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), Vec3(0, -1, 0)), 0.0f, 1e-5f);
}

TEST_F(SceneTest, LookAtPointsForwardAtTheTargetWithWorldUp) {
  GameObject& camera = scene_.CreateObject("camera");
  camera.SetLocalPosition({0, 6, -22});
  const Vec3 target(3, 2.5f, -11.55f);
  camera.LookAt(target);
  // Both vectors have length 1, so their dot product reaches 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(camera.Forward(), glm::normalize(target - camera.Position())), 1.0f, 1e-6f);
  EXPECT_NEAR((camera.Rotation() * Vec3(1, 0, 0)).y, 0.0f, 1e-6f);  // no roll
  const Quat before = camera.Rotation();
  camera.LookAt(camera.Position());  // no direction: unchanged
  // Exact equality, because the rotation must be left alone and not computed again to nearly the
  // same value.
  EXPECT_EQ(camera.Rotation(), before);
}

TEST_F(SceneTest, FindsObjectsAndComponentsByPathNameAndType) {
  GameObject& canvas = scene_.CreateObject("Canvas");
  GameObject& text = scene_.CreateObject("PointText", &canvas);
  text.AddComponent<Recorder>();
  EXPECT_EQ(scene_.FindByPath("Canvas/PointText"), &text);
  EXPECT_EQ(scene_.FindByPath("Canvas/Missing"), nullptr);
  // A path starts at a root object, so a child's bare name does not match as a path, while the
  // search by name does reach below the roots.
  EXPECT_EQ(scene_.FindByPath("PointText"), nullptr);
  EXPECT_EQ(scene_.FindByName("PointText"), &text);
  EXPECT_EQ(scene_.FindComponent<Recorder>(), text.GetComponent<Recorder>());
  EXPECT_EQ(text.Path(), "Canvas/PointText");
}

TEST_F(SceneTest, LifecycleNotificationsReachActiveComponents) {
  scene_.CreateObject("on").AddComponent<Recorder>(&journal, "on");
  GameObject& off = scene_.CreateObject("off");
  // Woken while still active and switched off afterwards, so it is its state at the time of the
  // notification that keeps it out.
  off.AddComponent<Recorder>(&journal, "off");
  off.SetActive(false);
  // Drops the awake entries, leaving only what the notifications write. They reach the components
  // directly, without a Step.
  journal.clear();
  scene_.NotifyPause(true);
  scene_.NotifyPause(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"on:pause", "on:resume"}));
}

}  // namespace
}  // namespace lagoon
