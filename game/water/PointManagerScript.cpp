// PointManagerScript: the target ring's place, its level timer and scale, and the toy that
// went through it.
#include "game/water/PointManagerScript.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/scheduler.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/water/ToyScript.h"

namespace lagoon {

namespace {

constexpr Vec3 kToyInMouth(-0.2f, 0.0f, 0.0f);  // relative to the mouth marker
constexpr int32_t kSetPointStep = 5;  // the tutorial's "throw through the ring"

bool StartsWith(const std::string& name, std::string_view prefix) { return name.rfind(prefix, 0) == 0; }

}  // namespace

void PointManagerScript::DescribeFields(FieldVisitor& fields) {
  fields.Int("pointstate", pointstate, FieldKind::State);
  ReferenceField(fields, "hit_toy", hit_toy, FieldKind::State);
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "Point", Point);
  ReferenceField(fields, "PointParticle", PointParticle);
  ReferenceField(fields, "dolphin", dolphin);
  ReferenceField(fields, "AvoidArea", AvoidArea);
  ReferenceField(fields, "HitCollider", HitCollider);
  fields.Int("lv", lv, FieldKind::State);
  fields.Float("LvTimer", LvTimer, FieldKind::State);
  fields.Float("scale", scale, FieldKind::State);
  bool shown = Shown();  // read from the ring itself, for the dump
  fields.Bool("shown", shown, FieldKind::State);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_success", se_success, FieldKind::Setting);
}

void PointManagerScript::RegisterType(ComponentRegistry& registry) {
  // HitToy and SetDolphinToy take a toy and an object: the ring's trigger and the dolphin call them.
  registry.Register<PointManagerScript>()
      .Operation("SetPoint", &PointManagerScript::SetPoint)
      .Operation("HidePoint", &PointManagerScript::HidePoint)
      .Operation("HideAvoidArea", &PointManagerScript::HideAvoidArea)
      .Operation("ReduceLvTimer", &PointManagerScript::ReduceLvTimer)
      .Operation("ReturnToy", &PointManagerScript::ReturnToy);
}

void PointManagerScript::Start() {
  hit_toy = {};
  pointstate = 0;
  lv = 0;
  LvTimer = 1.0f;
  GetScene().Timers().Interval(kRefillSeconds, [this](int64_t) { LevelTick(); }).AddTo(*this);
}

// [Level timer] ------------------------------------------------------------------------

void PointManagerScript::LevelTick() {
  RefillLvTimer();
  PointScaleUpdate();
}

void PointManagerScript::ReduceLvTimer() { LvTimer = std::max(0.0f, LvTimer - kThrowCost); }

void PointManagerScript::RefillLvTimer() { LvTimer = std::min(1.0f, LvTimer + kRefillStep); }

void PointManagerScript::PointScaleUpdate() {
  if (LvTimer > kLargeAbove) {
    lv = 0;
    scale = lv_scale[0];
  } else if (LvTimer <= kSmallAtOrBelow) {
    lv = 2;
    scale = lv_scale[2];
  } else {
    // A straight ramp over the middle third, from the small scale up to nearly the large one.
    lv = 1;
    scale = lv_scale[2] + (LvTimer - kSmallAtOrBelow) * 3.0f * (lv_scale[0] - lv_scale[2]);
  }
  Point->SetLocalScale(Vec3(scale, scale, 1.0f));
  PointParticle->SetLocalScale(Vec3(scale * 0.5f, 1.0f, scale * 0.5f));
}

// [Showing the ring] -------------------------------------------------------------------

void PointManagerScript::SetPoint() {
  GameObject& ring = *Point;
  if (!ring.ActiveInHierarchy()) {
    // Placed anew: unarmed until a toy is thrown, with its marker showing.
    Random& random = GetScene().Rng();
    const float x = random.RangeInclusive(-kHalfWidth, kHalfWidth);
    const float z = random.RangeInclusive(kNearZ, kFarZ);
    ring.SetPosition(Vec3(x, kHeight, z));
    HitCollider->SetEnabled(false);
    AvoidArea->SetActive(true);
  }
  PointScaleUpdate();
  ring.SetActive(true);
  pointstate = 1;
  ms->SetTutorialSetPoint(ring.Position());  // its arrow points at the ring
  (void)ms->AdvanceTutorial(kSetPointStep);  // a valid step: cannot fail
}

bool PointManagerScript::Shown() const { return Point && Point->ActiveSelf(); }

void PointManagerScript::HidePoint() {
  Point->SetActive(false);
}

void PointManagerScript::HideAvoidArea() {
  HitCollider->SetEnabled(true);
  AvoidArea->SetActive(false);
}

// [The toy that went through] ----------------------------------------------------------

void PointManagerScript::HitToy(ToyScript& toy) {
  hit_toy = &toy;
  pointstate = 2;
  BurstParticle();
  HidePoint();
  dolphin->SetActionMove(DolphinScript::ACTION_TYPE::TOY);
  if (ms->GetSoundMuteFlag() == 0) audiosource->PlayOneShot(se_success);
}

void PointManagerScript::BurstParticle() {
  // Where the ring was, for a moment: the ring itself is gone at once.
  GameObject& effect = *PointParticle;
  effect.SetPosition(Point->Position());
  ParticleSystem* particles = effect.GetComponent<ParticleSystem>();
  if (particles == nullptr) return;
  particles->Play();
  const Handle<ParticleSystem> burst(particles);
  GetScene().Timers().Timer(kBurstSeconds, [burst] {
    if (ParticleSystem* p = burst.Get()) p->Stop();
  }).AddTo(*this);
}

bool PointManagerScript::GetToyFlag() const { return hit_toy.Get() != nullptr; }

Vec3 PointManagerScript::GetToyPos() const {
  const ToyScript* toy = hit_toy.Get();
  return toy != nullptr ? toy->Owner().Position() : Vec3(0.0f);
}

void PointManagerScript::SetDolphinToy(GameObject& parentobj) {
  ToyScript* toy = hit_toy.Get();
  if (toy == nullptr) return;
  GameObject& object = toy->Owner();
  object.SetParent(&parentobj, true);
  // Carried from now on: out of the simulation, and nothing it touches counts any more.
  if (Rigidbody* body = object.GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetEnabled(false);
  }
  toy->CatchToy();
  if (StartsWith(object.Name(), "Ball") && object.GetComponent<SphereCollider>() != nullptr) {
    for (const auto& component : object.Components()) {
      if (auto* sphere = dynamic_cast<SphereCollider*>(component.get())) sphere->SetEnabled(false);
    }
  } else if (StartsWith(object.Name(), "Swim_ring")) {
    if (auto* mesh = object.GetComponent<MeshCollider>()) mesh->SetEnabled(false);
  }
  object.SetLocalPosition(kToyInMouth);
}

void PointManagerScript::ReturnToy() {
  ToyScript* toy = hit_toy.Get();
  if (toy == nullptr) {
    // Washed away meanwhile: the fetch is over all the same, and the next toy throw must
    // bring the ring back.
    if (pointstate == 2) pointstate = 3;
    return;
  }
  pointstate = 3;
  toy->ReturnToy();
}

}  // namespace lagoon
