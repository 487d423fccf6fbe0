// Touch input and throwing: the menu choice, the target on the water under the finger, and
// the fish or toy thrown there on release.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/TutorialScript.h"
#include "game/util/IndexCheck.h"
#include "game/water/FeedFishScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/ToyScript.h"

namespace lagoon {

namespace {

// Only bit 8 is set, so the aiming ray in ThrowPoint tests layer 8 and passes through colliders on
// other layers.
constexpr uint32_t kWaterLayerMask = 1u << 8;
constexpr float kEatDistance = 1.0f;        // a fish aimed closer than this to the mouth is eaten
constexpr float kThrowHeightBelowCamera = 1.4f;
constexpr float kJumpPower = 1.5f;
constexpr float kJumpSeconds = 1.2f;
// Must stay below kJumpSeconds: ThrowFish divides the two to find how far through its flight the
// fish is when eaten, here 0.8 / 1.2, about two thirds.
constexpr double kEatSeconds = 0.8;
constexpr int32_t kFishPoints = 10;
const Vec3 kAboveWater(0.0f, 0.25f, 0.0f);
// Where the open mouth is, from the mouth point in the dolphin's own axes: its eating pose
// lifts the head, and the fish stays a little in front so it never touches the body.
const Vec3 kOpenMouthFromMouthPoint(0.0f, 0.32f, 0.35f);

// The offset is turned with the dolphin before it is added, so it stays in front of the head
// whichever way the body faces. With no rotation, a mouth point at (0, 1, 0) gives (0, 1.32,
// 0.35).
Vec3 EatenFishMeetsAt(const GameObject& dolphin, Vec3 mouth_position) {
  return mouth_position + dolphin.Rotation() * kOpenMouthFromMouthPoint;
}

}  // namespace

// [Menu] -------------------------------------------------------------------------------

void ManagerScript::ClickMenuButton(SELECT_MENU type, Vec3 pos, int32_t size) {
  // Lets FOOD (0) to WHISTLE (3) through. NON and MAX, or a cast value outside the range, leave
  // the earlier choice and its highlight as they were.
  if (static_cast<int32_t>(type) < 0 || static_cast<int32_t>(type) > 3) return;
  SelectMenu = type;
  ButtonSelect->SetActive(true);
  ButtonSelect->SetPosition(pos);
  if (auto* rect = ButtonSelect->GetComponent<RectTransform>()) {
    rect->SetSizeDelta(Vec2(static_cast<float>(size), static_cast<float>(size)));
  }
}

Status ManagerScript::ChangeThrowType(THROW_TYPE type) {
  const auto index = static_cast<int32_t>(type);
  // NON picks no sprite; the others pick theirs, so the scene's list bounds them too.
  const size_t throwables = std::min(ThrowPointSprite.size(), static_cast<size_t>(THROW_TYPE::MAX));
  // With three sprites the accepted range is -1 to 2; with two, SWIM_RING is refused as well. The
  // check comes before ThrowType is assigned, so a refused type changes nothing and the sprite
  // lookup below stays within the list.
  if (Status ok = CheckIndex(*this, "ChangeThrowType", index, -1, static_cast<int64_t>(throwables) - 1); !ok) {
    return ok;
  }
  ThrowType = type;
  if (index >= 0) ThrowPointObj->GetComponent<Image>()->sprite = ThrowPointSprite[static_cast<size_t>(index)];
  return {};
}

// [Touch queries] ----------------------------------------------------------------------

const Input* ManagerScript::PointerInput() const { return GetScene().GetServices().input; }

ManagerScript::TouchInfo ManagerScript::GetTouch() const {
  const Input* input = PointerInput();
  if (input == nullptr) return TouchInfo::None;
  if (input->IsTouchScreen()) {
    if (!input->Touching()) return TouchInfo::None;
    switch (input->Phase()) {
      case TouchPhase::Began: return TouchInfo::Began;
      case TouchPhase::Moved: return TouchInfo::Moved;
      case TouchPhase::Stationary: return TouchInfo::Stationary;
      case TouchPhase::Ended: return TouchInfo::Ended;
      case TouchPhase::Canceled: return TouchInfo::Canceled;
    }
    return TouchInfo::None;
  }
  // The order matters: a button counts as held in the frame it goes down, so the press is tested
  // first or it would be reported as Moved. A mouse held still also reads as Moved, never as
  // Stationary.
  if (input->GetMouseButtonDown()) return TouchInfo::Began;
  if (input->GetMouseButton()) return TouchInfo::Moved;
  if (input->GetMouseButtonUp()) return TouchInfo::Ended;
  return TouchInfo::None;
}

// Returns the origin when there is no input or no press, so a caller that must tell this from a
// real position at (0, 0) has to ask GetTouch. The touch branch also records the point in the
// program-wide TouchPosition, which a const method may do because that member is static.
Vec3 ManagerScript::GetTouchPosition() const {
  const Input* input = PointerInput();
  if (input == nullptr) return Vec3(0.0f);
  if (input->IsTouchScreen()) {
    if (!input->Touching()) return Vec3(0.0f);
    TouchPosition = Vec3(input->Position(), 0.0f);
    return TouchPosition;
  }
  return GetTouch() != TouchInfo::None ? Vec3(input->Position(), 0.0f) : Vec3(0.0f);
}

// With nothing pressed the camera is given (0, 0, 0), so the result describes a touch only while
// GetTouch is not None.
Vec3 ManagerScript::GetTouchWorldPosition(const GameObject& camera) const {
  return camera.GetComponent<Camera>()->ScreenToWorldPoint(GetTouchPosition());
}

Vec2 ManagerScript::PointerPosition() const {
  const Input* input = PointerInput();
  return input != nullptr ? input->Position() : Vec2(0.0f);
}

Vec3 ManagerScript::WorldtoUIPos(Vec3 w_pos) const {
  const auto* rect = canvas->Owner().GetComponent<RectTransform>();
  return Vec3(ScreenToCanvasLocal(*rect, Vec2(w_pos.x, w_pos.y)), 0.0f);
}

// [Throwing] ---------------------------------------------------------------------------

void ManagerScript::PlaySe(const std::string& clip) {
  if (SoundMuteFlag == 0) audiosource->PlayOneShot(clip);
}

// Runs for the press and again for each move. A hit on the water takes SELECT to BEGIN and stores
// the target in ThrowPos3d; ObjThrow throws only from BEGIN, so a release that never found water
// does nothing.
void ManagerScript::ThrowPoint() {
  if (SelectMenu != SELECT_MENU::FOOD && SelectMenu != SELECT_MENU::TOY) return;
  if (ThrowState != THROW_STATE::SELECT && ThrowState != THROW_STATE::BEGIN) return;
  // Only fish use up the meter, so toys can be aimed at any level. At exactly 0.1 the fish is
  // already refused.
  if (ThrowType == THROW_TYPE::FISH && FoodMeter.Value() <= UseFoodMeter) {
    ThrowPointObj->SetActive(false);
    FoodChargeAd->ReadyAd();
    return;
  }

  const Vec2 pointer = PointerPosition();
  bool on_water = false;
  if (PhysicsWorld* physics = GetScene().GetServices().physics) {
    const Ray ray = MainCamera->GetComponent<Camera>()->ScreenPointToRay(pointer);
    RaycastHit hit;
    // The nearest hit on the layer must also bear this name; another object of the layer lying in
    // front of the water counts as off the water.
    if (physics->Raycast(ray, std::numeric_limits<float>::infinity(), kWaterLayerMask, hit) &&
        hit.object->Name() == "WaterSurface") {
      ThrowPos3d = hit.point + kAboveWater;
      on_water = true;
      if (ThrowState == THROW_STATE::SELECT) ThrowState = THROW_STATE::BEGIN;
    }
  }
  // Dragging off the water cancels the aim, and dragging back on starts it again. In other touch
  // phases a miss keeps the last target on the water.
  if (ThrowState == THROW_STATE::BEGIN && !on_water && GetTouch() == TouchInfo::Moved) {
    ThrowState = THROW_STATE::SELECT;
    ThrowPointObj->SetActive(false);
  }
  if (ThrowState == THROW_STATE::BEGIN && ThrowType != THROW_TYPE::NON) {
    // The ring uses the same test that ThrowFish applies on release, against the raised point in
    // ThrowPos3d. Toys always pass false, which clears a ring left by an earlier fish.
    ShowReach(ThrowType == THROW_TYPE::FISH && FishReachesMouth(ThrowPos3d));
    ThrowPointObj->SetActive(true);
    const Vec3 local = WorldtoUIPos(Vec3(pointer, 0.0f));
    ThrowPointObj->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(local));
    if (Point->GetPointstate() == 3 && ThrowType != THROW_TYPE::FISH) Point->SetPoint();
    if (ButtonToySub->ActiveSelf()) ButtonToySub->SetActive(false);
  }
}

void ManagerScript::ObjThrow() {
  if (ThrowState != THROW_STATE::BEGIN) return;
  if (ThrowType == THROW_TYPE::FISH && FoodMeter.Value() <= UseFoodMeter) {
    ThrowPointObj->SetActive(false);
    FoodChargeAd->ReadyAd();
    return;
  }
  PlaySe(se_throw);
  ThrowPointObj->SetActive(false);
  // Back to SELECT before the throw, so a second release without a new aim is ignored and the next
  // press can aim at once.
  ThrowState = THROW_STATE::SELECT;
  const Vec3 target = ThrowPos3d;
  switch (ThrowType) {
    case THROW_TYPE::FISH: ThrowFish(target); break;
    case THROW_TYPE::BALL:
    case THROW_TYPE::SWIM_RING: ThrowToy(target); break;
    default: break;
  }
}

// Returns null when the template cannot be instantiated; both callers then skip the flight but
// still do their bookkeeping.
GameObject* ManagerScript::CloneBelowCamera(const char* template_name) {
  GameObject* clone = GetScene().Instantiate(template_name);
  if (clone == nullptr) return nullptr;
  clone->SetPosition(MainCamera->Position() - Vec3(0.0f, kThrowHeightBelowCamera, 0.0f));
  clone->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  return clone;
}

// Falls back to the dolphin's own position when the model has no child of that name, so callers
// get a usable point either way.
Vec3 ManagerScript::MouthPosition() const {
  const GameObject* mouth = dolphin->Owner().FindChild("MouthPos");
  return mouth != nullptr ? mouth->Position() : dolphin->Owner().Position();
}

// Strictly closer: a target exactly 1.0 away is not eaten and lands in the water.
bool ManagerScript::FishReachesMouth(Vec3 target) const {
  return glm::distance(MouthPosition(), target) < kEatDistance;
}

void ManagerScript::ShowReach(bool within) {
  // Optional in the scene: a marker without its ring simply shows no reach.
  if (GameObject* ring = ThrowPointObj->FindChild("ReachRing")) {
    // ThrowPoint calls this on every move, so the ring is touched only when its state has to
    // change.
    if (ring->ActiveSelf() != within) ring->SetActive(within);
  }
}

void ManagerScript::ThrowFish(Vec3 target) {
  // ObjThrow has already turned away a meter at or below 0.1, so this cannot take it below zero.
  FoodMeter.SetValue(FoodMeter.Value() - UseFoodMeter);
  // Read once, before the eating action starts, so the flight and the points shown later refer to
  // the same place.
  const Vec3 mouth_position = MouthPosition();
  const bool eaten = FishReachesMouth(target);
  if (eaten) {
    target = mouth_position;
    dolphin->SetActionMove(DolphinScript::ACTION_TYPE::EAT);
  }

  GameObject* fish = CloneBelowCamera("Fish");
  if (fish != nullptr) {
    Handle<FeedFishScript> fish_script(fish->GetComponent<FeedFishScript>());
    fish_script->setManagerScript(*this);
    Handle<ManagerScript> self(this);
    // A fish for the mouth is aimed so that it is at the open mouth when it is eaten, part way
    // through its flight, rather than at the end of a flight it never finishes.
    const Vec3 flight_target =
        eaten ? JumpTargetThrough(fish->Position(), EatenFishMeetsAt(dolphin->Owner(), mouth_position), kJumpPower,
                                  static_cast<float>(kEatSeconds / kJumpSeconds), Ease::OutQuad)
              : target;
    Tween jump = GetScene().Tweens().Jump(*fish, flight_target, kJumpPower, 1, kJumpSeconds);
    // Must match the ease given to JumpTargetThrough above. At two thirds of the time OutQuad has
    // covered 1 - (1/3)², about 0.89 of the way; under another curve the fish would not be at the
    // mouth when it is eaten.
    if (eaten) jump.SetEase(Ease::OutQuad);
    // Only a fish that misses lands in the water. Both handles are checked because the manager or
    // the fish may be gone by the time the jump completes.
    if (!eaten) {
      jump.OnComplete([self, fish_script] {
        if (self && fish_script) self->FoodWaterHit(fish_script->Owner());
      });
    }
    if (eaten) {
      SetTotalFood(1);
      auto eat = [this, fish_script, jump, mouth_position] {
        if (FeedFishScript* eaten_fish = fish_script.Get()) eaten_fish->EatFishEnd(jump);
        AddFriendPoint(mouth_position, kFishPoints);
      };
      // The points come with the bite, 0.8 seconds after the throw, even if the fish object has
      // gone by then. The callback holds a bare this, so the timer is tied to this component.
      GetScene().Timers().Timer(kEatSeconds, eat).AddTo(*this);
    } else {
      // Past its flight time the tween has done its work; the fish's own landing takes over.
      GetScene().Timers().Timer(kJumpSeconds, [jump]() mutable { jump.Kill(false); });
    }
  }
  (void)AdvanceTutorial(static_cast<int32_t>(TutorialScript::TUTORIAL_STEP::FOOD));  // a valid step
  // Counts the throw that uses up the last usable food: 0.15 drops to 0.05 and counts, 0.25 drops
  // to 0.15 and does not.
  if (FoodMeter.Value() <= UseFoodMeter) SetFoodRunout(1);
}

// Unlike a fish, a toy costs no food and always flies to the aimed point, where its landing is
// reported to its own script if both it and the manager still exist.
void ManagerScript::ThrowToy(Vec3 target) {
  const bool ball = ThrowType == THROW_TYPE::BALL;
  GameObject* toy = CloneBelowCamera(ball ? "Ball" : "Swim_ring");
  if (toy != nullptr) {
    toy->SetParent(ToyParent.Get(), true);
    Handle<ToyScript> toy_script(toy->GetComponent<ToyScript>());
    toy_script->setManagerScript(*this);
    Handle<ManagerScript> self(this);
    GetScene().Tweens().Jump(*toy, target, kJumpPower, 1, kJumpSeconds).OnComplete([self, toy_script] {
      if (self && toy_script) self->ToyWaterHit(toy_script->Owner());
    });
  }
  Point->ReduceLvTimer();
  Point->HideAvoidArea();
  if (ball) {
    SetTotalBall(1);
  } else {
    SetTotalSwimring(1);
  }
}

void ManagerScript::FoodWaterHit(GameObject& obj) { obj.GetComponent<FeedFishScript>()->WaterHit(); }

void ManagerScript::ToyWaterHit(GameObject& obj) { obj.GetComponent<ToyScript>()->WaterHit(); }

}  // namespace lagoon
