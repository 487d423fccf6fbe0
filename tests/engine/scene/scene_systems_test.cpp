// The systems a scene owns (timers, tweens): made on first use, ticked in their slots'
// order between Update and LateUpdate, and outliving every object that uses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"

namespace lagoon {
namespace {

using Journal = std::vector<std::string>;

// Notes its Update and LateUpdate.
class FrameNoter : public Component {
  LAGOON_COMPONENT(FrameNoter)

 public:
  explicit FrameNoter(Journal* journal) : journal_(journal) {}
  void Update() override { journal_->push_back("update"); }
  void LateUpdate() override { journal_->push_back("late"); }

 private:
  Journal* journal_;
};

// A stand-in system: notes each tick with the frame's delta.
class NotingSystem : public SceneSystem {
 public:
  NotingSystem(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Tick(const GameClock& clock) override {
    journal_->push_back(name_ + " " + std::to_string(clock.Delta()));
  }

 private:
  Journal* journal_;
  std::string name_;
};

class SceneSystemsTest : public ::testing::Test {
 protected:
  Scene& scene() { return *scene_; }
  void AddFrameNoter() { scene().CreateObject("noter").AddComponent<FrameNoter>(&journal_); }

  Journal journal_;  // outlives the scene: OnDestroy may write to it at tear-down
  Log log_;
  std::unique_ptr<Scene> scene_ = std::make_unique<Scene>(log_, LocalDateTime{0.0});
};

TEST_F(SceneSystemsTest, SlotsTickInTheirOrderBetweenUpdateAndLateUpdate) {
  AddFrameNoter();
  // Made in the opposite order: the slot decides when a system ticks, not its age.
  NotingSystem& tweens = scene().SystemAt<NotingSystem>(SystemSlot::Tweens, &journal_, "tweens");
  NotingSystem& timers = scene().SystemAt<NotingSystem>(SystemSlot::Timers, &journal_, "timers");
  EXPECT_EQ(&scene().SystemAt<NotingSystem>(SystemSlot::Tweens, &journal_, "again"), &tweens);
  EXPECT_NE(&timers, &tweens);
  scene().Step(0.5);
  EXPECT_EQ(journal_, (Journal{"update", "timers 0.500000", "tweens 0.500000", "late"}));
}

TEST_F(SceneSystemsTest, DueTimersRunBeforeTweensAndBothBeforeLateUpdate) {
  AddFrameNoter();
  scene().System<TweenSystem>().Float(0.0f, 1.0f, 1.0f, [this](float) { journal_.push_back("tween"); });
  scene().System<Scheduler>().Timer(0.0, [this] { journal_.push_back("timer"); });
  EXPECT_EQ(&scene().System<Scheduler>(), &scene().System<Scheduler>());  // made once, on first use
  scene().Step(0.25);
  EXPECT_EQ(journal_, (Journal{"update", "timer", "tween", "late"}));
}

TEST_F(SceneSystemsTest, TweenMadeFromATimerCallbackStartsInThatFrame) {
  // The timer's callback is the first to ask for the tweens: the tween slot, still empty
  // when the frame began, must tick all the same.
  scene().System<Scheduler>().Timer(0.0, [this] {
    scene().System<TweenSystem>().Float(0.0f, 1.0f, 1.0f, [this](float v) { journal_.push_back("tween " + std::to_string(v)); })
        .SetEase(Ease::Linear);
  });
  scene().Step(0.25);
  EXPECT_EQ(journal_, (Journal{"tween 0.250000"}));
}

// Uses the scene's systems in OnDestroy, which runs when the scene itself goes away.
class TidyOnDestroy : public Component {
  LAGOON_COMPONENT(TidyOnDestroy)

 public:
  explicit TidyOnDestroy(Journal* journal) : journal_(journal) {}
  void Start() override {
    GetScene().System<TweenSystem>().MoveX(Owner(), 5.0f, 10.0f);
    timer_ = GetScene().System<Scheduler>().Timer(10.0, [] {});
  }
  void OnDestroy() override {
    journal_->push_back("tweens killed " + std::to_string(GetScene().System<TweenSystem>().KillTarget(Owner())));
    journal_->push_back(std::string("timer was active ") + (timer_.Active() ? "yes" : "no"));
    timer_.Dispose();
    journal_->push_back("timers left " + std::to_string(GetScene().System<Scheduler>().ActiveCount()));
  }

 private:
  Journal* journal_;
  Subscription timer_;
};

TEST_F(SceneSystemsTest, ObjectsAreDestroyedWhileTheSystemsTheyUseStillExist) {
  scene().CreateObject("tidy").AddComponent<TidyOnDestroy>(&journal_);
  scene().Step(0.1);
  scene_.reset();
  EXPECT_EQ(journal_, (Journal{"tweens killed 1", "timer was active yes", "timers left 0"}));
}

}  // namespace
}  // namespace lagoon
