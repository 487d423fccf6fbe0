// DolphinScript's interactions outside its actions: the entrance (a quarter circle into
// place, then the collection reward it may bring), the hand's stroke with its friend-point
// rewards, and the end of a stroke when the finger lifts.
#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/RewardCardScript.h"
#include "game/ui/TutorialScript.h"

namespace lagoon {

namespace {

constexpr int32_t kTutorialCompleteFlag = 3;
constexpr float kSwimInDegrees = 90.0f;  // the quarter circle of the entrance
constexpr float kSwimInSeconds = 2.0f;
constexpr float kRewardFlightSeconds = 1.0f;
constexpr float kRewardFlightDepth = 3.0f;  // in front of the camera, under the collection button
// Nearing the camera, the picture shrinks as much as it comes closer: it keeps the size it
// had at the mouth and ends about as big as the button.
constexpr float kRewardFlightEndScale = 0.3f;
constexpr float kFirstStrokeReward = 1.0f;  // seconds of stroking, then
constexpr float kNextStrokeReward = 3.0f;   // for every reward after the first since DolphinInit

// The actions that end with a reset of their own: the six tricks and the fetch.
bool IsTimedAction(DolphinScript::ACTION_TYPE action) {
  using A = DolphinScript::ACTION_TYPE;
  return (action >= A::SWIM_TYPE0 && action <= A::JUMP_TYPE1) || action == A::TOY;
}

void ShowPicture(GameObject& object, const std::string& sprite) {
  if (auto* picture = object.GetComponent<SpriteRenderer>()) picture->sprite = sprite;
}

// The end of the entrance: home, at rest, and either the reward or the menu. Unlike
// ReSetAction it leaves the sound and the effects alone.
void FinishEntrance(DolphinScript& dolphin) {
  GameObject& body = dolphin.Owner();
  body.SetParent(nullptr, true);
  dolphin.SetActionMove(DolphinScript::ACTION_TYPE::IDLE);
  body.SetLocalPosition(dolphin.init_position);
  body.SetLocalEuler(dolphin.init_rotation);
  body.SetLocalScale(Vec3(1.0f));
  if (!dolphin.ms->GetTutorialFlag(kTutorialCompleteFlag)) return;  // the tutorial runs the menu
  if (dolphin.collection_id == -1) {
    dolphin.commandsc->ButtonState(true);
  } else {
    dolphin.CollectionEvent();
  }
}

}  // namespace

// [Entrance] ---------------------------------------------------------------------------

void DolphinScript::DolphinInit() {
  SetParticle(false, -1, 0.0f);
  animator = Owner().GetComponent<Animator>();

  collection_id = -1;
  collection_id = Collection->ConditionsCheck();
  // A reward found before the tutorial is complete waits for a later entrance.
  const bool brings_reward = collection_id != -1 && ms->GetTutorialFlag(kTutorialCompleteFlag);
  if (brings_reward) {
    const std::string picture = Collection->GetCollectionSprite(collection_id);
    ShowPicture(*CollectionItem, picture);
    ShowPicture(*GetCollectionParticleItem, picture);
  }
  CollectionItem->SetActive(brings_reward);
  // A reward left untaken is offered again when this entrance ends, not in the middle of it.
  GetCollectionObj->SetActive(false);
  GetCollectionParticle->SetActive(false);

  // Riding the pivot turned a quarter back, the dolphin swims round into its place.
  GameObject& pivot = *SwimCenter1;
  Owner().SetParent(&pivot, true);
  pivot.SetLocalRotation(pivot.LocalRotation() * glm::angleAxis(glm::radians(kSwimInDegrees), Vec3(0.0f, 1.0f, 0.0f)));
  TweenSystem& tweens = GetScene().System<TweenSystem>();
  tweens.KillTarget(pivot);  // an entrance still under way gives way to this one
  tweens.Rotate(pivot, Vec3(0.0f), kSwimInSeconds, RotateMode::FullTurn).SetLink(pivot);
  dolphin_state = ACTION_TYPE::START;
  SetAnimatorString("isSwimming");
  commandsc->ButtonState(false);
  // Only this entrance's end: one still pending from an earlier entrance would cut it short.
  entrance_end_.Dispose();
  entrance_end_ = GetScene().System<Scheduler>().Timer(kSwimInSeconds, [this] { FinishEntrance(*this); });
  entrance_end_.AddTo(*this);

  HandFlag = false;
  handscript->HandObj->SetActive(false);
  stroked_over_ = ACTION_TYPE::IDLE;  // the entrance ends whatever ran before
  stroke_time_border = kFirstStrokeReward;
  dolphin_state = ACTION_TYPE::IDLE;
  LongParticle->Stop();
}

// [Collection reward] ------------------------------------------------------------------

void DolphinScript::CollectionEvent() {
  GetCollectionObj->SetActive(true);
  SetAnimatorString("isPassCollection");
}

void DolphinScript::GetCollection() {
  CollectionItem->SetActive(false);
  GetCollectionObj->SetActive(false);
  GameObject& effect = *GetCollectionParticle;
  effect.SetActive(true);
  effect.SetLocalPosition(Vec3(0.0f));

  // The target is fixed now: the button's screen point, a little in front of the camera.
  const Vec3 button = ButtonCollection->Position();
  const Camera& camera = *ms->MainCamera->GetComponent<Camera>();
  const Vec3 target = camera.ScreenToWorldPoint(Vec3(button.x, button.y, kRewardFlightDepth));
  TweenSystem& tweens = GetScene().System<TweenSystem>();
  tweens.Move(effect, target, kRewardFlightSeconds).SetEase(Ease::InQuart).SetLink(effect);
  if (GameObject* picture = GetCollectionParticleItem.Get()) {
    picture->SetLocalScale(Vec3(1.0f));
    tweens.Scale(*picture, Vec3(kRewardFlightEndScale), kRewardFlightSeconds).SetEase(Ease::InQuart).SetLink(*picture);
  }

  commandsc->ButtonState(true);
  RewardCardScript* card = RewardCard.Get();
  if (collection_id != -1) {
    (void)Collection->GetCollection(collection_id);  // an id the check gave: in range
    if (card != nullptr) (void)card->ShowReward(collection_id);
  }
  ReSetAction();
  After(kRewardFlightSeconds, [this] {
    if (GameObject* flown = GetCollectionParticle.Get()) flown->SetActive(false);
    // The flight is over: the picture goes into the button.
    if (RewardCardScript* landing = RewardCard.Get()) landing->LandReward();
  });
  if (SoundOn()) PlaySe(se_touch);
}

// [Stroke] -----------------------------------------------------------------------------

void DolphinScript::DolphinTap() {
  if (ms->SelectMenu != ManagerScript::SELECT_MENU::HAND) return;
  HandFlag = true;
  handscript->HandObj->SetActive(true);
  handscript->DolphinStrokeHand();
  stroke_time = 0.0f;
}

void DolphinScript::DolphinStroke() {
  ManagerScript& manager = *ms;
  if (manager.SelectMenu != ManagerScript::SELECT_MENU::HAND || !HandFlag) return;
  if (dolphin_state != ACTION_TYPE::TOUCH_STROKE) {
    // Once a stroke: it takes over from a trick or a meal, whose pending steps still run.
    stroked_over_ = IsTimedAction(dolphin_state) ? dolphin_state : ACTION_TYPE::IDLE;
    dolphin_state = ACTION_TYPE::TOUCH_STROKE;
    SetAnimatorString("isTouch");
  }
  handscript->DolphinStrokeHand();
  HeartParticle->SetActive(true);
  stroke_time += static_cast<float>(GetScene().Clock().Delta());
  if (stroke_time <= stroke_time_border) return;

  // The hearts start where the finger is on the dolphin.
  Vec3 stroked_at{0.0f};
  if (const PhysicsWorld* physics = GetScene().GetServices().physics) {
    const Vec3 pointer = manager.GetTouchPosition();
    const Ray ray = manager.MainCamera->GetComponent<Camera>()->ScreenPointToRay(Vec2(pointer.x, pointer.y));
    RaycastHit hit;
    if (physics->Raycast(ray, std::numeric_limits<float>::infinity(), PhysicsWorld::kAllLayers, hit)) {
      stroked_at = hit.point;
    }
  }
  manager.AddFriendPoint(stroked_at, 1);
  stroke_time = 0.0f;
  (void)manager.AdvanceTutorial(static_cast<int32_t>(TutorialScript::TUTORIAL_STEP::HAND));
  stroke_time_border = kNextStrokeReward;
  if (SoundOn()) PlaySe(se_touch);
  manager.SetTotalTouch(1);
}

void DolphinScript::Update() {
  if (ms->GetTouch() != ManagerScript::TouchInfo::Ended) return;
  HandFlag = false;
  handscript->HandObj->SetActive(false);
  HeartParticle->SetActive(false);
  if (dolphin_state != ACTION_TYPE::TOUCH_STROKE) return;
  if (stroked_over_ == ACTION_TYPE::IDLE) {
    SetActionMove(ACTION_TYPE::IDLE);
    return;
  }
  // A trick or a fetch still under way: the dolphin goes on with it, its flag raised again,
  // until that action's own reset.
  dolphin_state = stroked_over_;
  stroked_over_ = ACTION_TYPE::IDLE;
  SetAnimatorString(action_flag_);
}

}  // namespace lagoon
