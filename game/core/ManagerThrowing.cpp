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
#include "game/dolphin/DolphinLook.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/TutorialScript.h"
#include "game/util/IndexCheck.h"
#include "game/water/FeedFishScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/ToyScript.h"

namespace lagoon {

namespace {

constexpr uint32_t kWaterLayerMask = 1u << 8;
constexpr float kEatDistance = 1.0f;        // a fish aimed closer than this to the mouth is eaten
constexpr float kThrowHeightBelowCamera = 1.4f;
constexpr float kJumpPower = 1.5f;
constexpr float kJumpSeconds = 1.2f;
constexpr double kEatSeconds = 0.8;
constexpr int32_t kFishPoints = 10;
const Vec3 kAboveWater(0.0f, 0.25f, 0.0f);

// A caught fish's flight. It stays low, well under the line from the camera to the mouth, so
// even its fins never cross the face; it comes up into the lips at kAtLips of its time, then
// slides on down the throat, shrinking as it goes, out of sight behind the rostrum when it
// is eaten.
constexpr float kLob = -0.6f;          // the curve's pull off the straight line (half of it shows)
constexpr float kAtLips = 0.72f;
constexpr float kLipsDepth = 0.1f;     // behind the rostrum's tip
constexpr float kThroatDepth = 0.7f;   // behind the jaw's hinge, inside the head
constexpr float kSwallowedScale = 0.45f;
// Where the hearts of a catch start: over the dolphin's head, in its own axes.
const Vec3 kAboveHead(0.0f, 0.8f, 0.5f);

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Tween CatchFlight(TweenSystem& tweens, GameObject& fish, DolphinLook& look, float seconds) {
  const Vec3 from = fish.Position();
  const Handle<GameObject> flying(&fish);
  const ObjectId eater = look.Owner().Id();  // an id, not a handle: the callback's room is small
  Tween flight = tweens.Float(0.0f, 1.0f, seconds, [from, flying, eater](float s) {
    GameObject* body = flying.Get();
    const GameObject* owner = body != nullptr ? ResolveObject(&body->GetScene(), eater) : nullptr;
    const DolphinLook* dolphin = owner != nullptr ? owner->GetComponent<DolphinLook>() : nullptr;
    if (dolphin == nullptr) return;
    const Vec3 lips = dolphin->InsideMouth(kLipsDepth);
    Vec3 at;
    if (s < kAtLips) {
      // Quick off the hand, still moving as it goes in.
      float x = s / kAtLips;
      x = x * (1.6f - 0.6f * x);
      const Vec3 lob = 0.5f * (from + lips) + Vec3(0.0f, kLob, 0.0f);
      at = (1.0f - x) * (1.0f - x) * from + 2.0f * x * (1.0f - x) * lob + x * x * lips;
    } else {
      at = glm::mix(lips, dolphin->InsideMouth(kThroatDepth), (s - kAtLips) / (1.0f - kAtLips));
    }
    body->SetPosition(at);
    body->SetLocalScale(Vec3(1.0f - (1.0f - kSwallowedScale) * SmoothStep(0.35f, 0.8f, s)));
  });
  flight.SetEase(Ease::Linear);
  return flight;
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
  FoodMeter.SetValue(FoodMeter.Value() - UseFoodMeter);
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
    DolphinLook* look = dolphin->Owner().GetComponent<DolphinLook>();
    Tween jump;
    if (eaten && look != nullptr) {
      // On its way into the mouth it touches nothing: it is not landing on the dolphin.
      if (auto* collider = fish->GetComponent<SphereCollider>()) collider->SetEnabled(false);
      look->CatchAt(GetScene().Clock().Time() + kEatSeconds);
      jump = CatchFlight(GetScene().System<TweenSystem>(), *fish, *look, static_cast<float>(kEatSeconds));
    } else {
      jump = GetScene().System<TweenSystem>().Jump(*fish, target, kJumpPower, 1, kJumpSeconds);
    }
    if (!eaten) {
      jump.OnComplete([self, fish_script] {
        if (self && fish_script) self->FoodWaterHit(fish_script->Owner());
      });
    }
    if (eaten) {
      SetTotalFood(1);
      const Handle<DolphinLook> shown(look);
      auto eat = [this, fish_script, jump, shown] {
        if (FeedFishScript* eaten_fish = fish_script.Get()) {
          // The spray comes from the lips as the jaw shuts, not from the fish down the throat.
          if (GameObject* spray = eaten_fish->splash.Get(); spray != nullptr && shown) {
            spray->SetPosition(shown->InsideMouth(kLipsDepth));
          }
          eaten_fish->EatFishEnd(jump);
        }
        PlaySe(se_gulp);
        // The hearts rise from over the head, clear of the face and of the water.
        AddFriendPoint(shown ? shown->ShownPoint(kAboveHead) : MouthPosition(), kFishPoints);
      };
      GetScene().System<Scheduler>().Timer(kEatSeconds, eat).AddTo(*this);
    } else {
      // Past its flight time the tween has done its work; the fish's own landing takes over.
      GetScene().System<Scheduler>().Timer(kJumpSeconds, [jump]() mutable { jump.Kill(false); });
    }
  }
  (void)AdvanceTutorial(static_cast<int32_t>(TutorialScript::TUTORIAL_STEP::FOOD));  // a valid step
  if (FoodMeter.Value() <= UseFoodMeter) SetFoodRunout(1);
}

void ManagerScript::ThrowToy(Vec3 target) {
  const bool ball = ThrowType == THROW_TYPE::BALL;
  GameObject* toy = CloneBelowCamera(ball ? "Ball" : "Swim_ring");
  if (toy != nullptr) {
    toy->SetParent(ToyParent.Get(), true);
    Handle<ToyScript> toy_script(toy->GetComponent<ToyScript>());
    toy_script->setManagerScript(*this);
    Handle<ManagerScript> self(this);
    GetScene().System<TweenSystem>().Jump(*toy, target, kJumpPower, 1, kJumpSeconds).OnComplete([self, toy_script] {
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
