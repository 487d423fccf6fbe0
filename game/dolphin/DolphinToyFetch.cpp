// DolphinScript's toy fetch: the dolphin dives away, comes at the toy from behind, takes it
// in its mouth, swims home and throws it back to the player.
#include <glm/geometric.hpp>

#include "engine/audio/audio.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/TutorialScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon {

namespace {

const Vec3 kDiveGoal(0.0f, -1.0f, -15.0f);  // down and towards the player, out of the toy's way
constexpr float kDiveSeconds = 1.0f;
constexpr float kMove1At = 1.0f;
constexpr float kMove2At = 1.5f;
constexpr float kMove3At = 2.0f;
constexpr float kMove4At = 2.5f;
constexpr float kApproachSeconds = 0.5f;
constexpr float kBeyondToy = 3.0f;     // the turn point lies this far past the toy, seen from home
constexpr float kApproachDepth = -1.0f;
constexpr float kHomeSeconds = 1.0f;
constexpr float kFinalTurnDelay = 0.8f;
constexpr float kFinalTurnSeconds = 0.2f;
constexpr float kNoDirection = 1e-5f;  // shorter horizontal offsets give no direction at all

}  // namespace

void DolphinScript::StartToyFetch() {
  // While the state is TOY the manager's camera holds still instead of following.
  dolphin_state = ACTION_TYPE::TOY;
  if (CommandScript* command = commandsc.Get()) command->ButtonState(false);
  SetAnimatorString("isSwimming");

  TweenSystem& tweens = GetScene().System<TweenSystem>();
  GameObject& body = Owner();
  sequence = tweens.NewSequence();
  sequence.Append(tweens.Move(body, kDiveGoal, kDiveSeconds))
      .InsertCallback(kMove1At, [this] { ToyDolphinMove1(); })
      .InsertCallback(kMove2At, [this] { ToyDolphinMove2(); })
      .InsertCallback(kMove3At, [this] { ToyDolphinMove3(); })
      .InsertCallback(kMove4At, [this] {
        ToyDolphinMove4();
        ReSetAction();
      });
  // The steps reach into this component: they end with the dolphin.
  sequence.SetLink(body);
  sequence.Play();
}

void DolphinScript::ToyDolphinMove1() {
  const PointManagerScript* target = point.Get();
  if (target == nullptr || !target->GetToyFlag()) return;
  const Vec3 toy = target->GetToyPos();
  Vec3 direction(toy.x - init_position.x, 0.0f, toy.z - init_position.z);
  const float length = glm::length(direction);
  direction = length > kNoDirection ? direction / length : Vec3(0.0f);
  const Vec3 goal(toy.x + kBeyondToy * direction.x, kApproachDepth, toy.z + kBeyondToy * direction.z);
  GameObject& body = Owner();
  GetScene().System<TweenSystem>().Move(body, goal, kApproachSeconds);
  body.LookAt(goal);
}

void DolphinScript::ToyDolphinMove2() {
  const PointManagerScript* target = point.Get();
  if (target == nullptr || !target->GetToyFlag()) return;
  const Vec3 toy = target->GetToyPos();
  GameObject& body = Owner();
  GetScene().System<TweenSystem>().Move(body, toy, kApproachSeconds);
  body.LookAt(toy);
}

void DolphinScript::ToyDolphinMove3() {
  GameObject& body = Owner();
  TweenSystem& tweens = GetScene().System<TweenSystem>();
  tweens.Move(body, init_position, kHomeSeconds);
  tweens.Rotate(body, init_rotation, kFinalTurnSeconds, RotateMode::Shortest).SetDelay(kFinalTurnDelay);
  body.LookAt(init_position);
  if (PointManagerScript* target = point.Get()) target->SetDolphinToy(*MouthPos);
}

void DolphinScript::ToyDolphinMove4() {
  Owner().SetLocalEuler(init_rotation);
  SetAnimatorString("isReturnToy");
  PointManagerScript* target = point.Get();
  const bool throws = target != nullptr && target->GetToyFlag();  // a toy washed away is not thrown
  if (target != nullptr) target->ReturnToy();
  // Through the manager's source: the reset that follows at once silences the dolphin's own.
  ManagerScript* manager = ms.Get();
  if (throws && SoundOn() && manager != nullptr) manager->audiosource->PlayOneShot(se_throw);
  if (manager != nullptr) (void)manager->AdvanceTutorial(static_cast<int32_t>(TutorialScript::TUTORIAL_STEP::TOY));
}

}  // namespace lagoon
