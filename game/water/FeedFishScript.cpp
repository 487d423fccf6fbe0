// The fish's landing (off the dolphin's body when it came down on it) and its bob-and-sink
// choreography.
#include "game/water/FeedFishScript.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"

namespace lagoon {

namespace {

bool IsLandingPlace(const GameObject& other) { return other.Name() == "WaterSurface" || other.Name() == "Dolphin"; }

constexpr float kClearOfBody = 0.45f;     // from the body's box to the floating fish's middle
constexpr float kBounceSeconds = 0.35f;

}  // namespace

Vec3 FloatingPlaceBeside(const GameObject& dolphin, Vec3 at) {
  const auto* box = dolphin.GetComponent<BoxCollider>();
  if (box == nullptr) return at;
  const Mat4 to_world = dolphin.LocalToWorld();
  const Vec3 local = Vec3(glm::inverse(to_world) * Vec4(at, 1.0f)) - box->center;
  const Vec3 half = 0.5f * box->size + Vec3(kClearOfBody);
  if (std::abs(local.x) >= half.x || std::abs(local.z) >= half.z) return at;
  // Out by the nearest way the camera sees: to either flank, or ahead of the head (the
  // dolphin faces the player; behind its tail the body would hide the fish).
  Vec3 out = local;
  const float to_flank = half.x - std::abs(local.x);
  const float to_front = half.z - local.z;
  if (to_flank <= to_front) {
    out.x = local.x < 0.0f ? -half.x : half.x;
  } else {
    out.z = half.z;
  }
  Vec3 world = Vec3(to_world * Vec4(out + box->center, 1.0f));
  world.y = at.y;
  return world;
}

namespace {

}  // namespace

void FeedFishScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms, FieldKind::State);
  fields.Int("fishstate", fishstate, FieldKind::State);
  ReferenceField(fields, "rb", rb, FieldKind::State);
  fields.Float("WaterSurfaceY", WaterSurfaceY, FieldKind::Setting);
  ReferenceField(fields, "audiosource", audiosource);
  ReferenceField(fields, "splash", splash);
}

void FeedFishScript::RegisterType(ComponentRegistry& registry) {
  // EatFishEnd takes a tween handle and setManagerScript a manager: code calls them, not scripts.
  registry.Register<FeedFishScript>().Operation("WaterHit", &FeedFishScript::WaterHit);
}

void FeedFishScript::Start() {
  fishstate = 0;
  rb = Owner().GetComponent<Rigidbody>();
}

void FeedFishScript::setManagerScript(ManagerScript& manager) { ms = &manager; }

void FeedFishScript::OnTriggerEnter(GameObject& other) {
  // Whatever it touched, it no longer falls or rises on its own.
  if (rb) rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
  GetScene().GetLog().Write(other.Name());
  if (IsLandingPlace(other) && fishstate == 0) WaterHit();
}

void FeedFishScript::WaterHit() {
  if (fishstate != 0) return;
  fishstate = 1;

  // Landed, whatever it touched first (the dolphin may come before the water): the throw
  // stops carrying it, and it lies at the water height where it is.
  Scene& scene = GetScene();
  GameObject& fish = Owner();
  scene.Tweens().KillTarget(fish);
  Vec3 position = fish.Position();
  position.y = WaterSurfaceY;
  fish.SetPosition(position);
  // Come down on the dolphin, it bounces off with a splash and floats beside it, in sight.
  const GameObject* dolphin = ms && ms->dolphin ? &ms->dolphin->Owner() : nullptr;
  const Vec3 beside = dolphin != nullptr ? FloatingPlaceBeside(*dolphin, position) : position;
  if (beside != position) {
    scene.Tweens().MoveX(fish, beside.x, kBounceSeconds).SetEase(Ease::OutQuad);
    scene.Tweens().MoveZ(fish, beside.z, kBounceSeconds).SetEase(Ease::OutQuad);
    if (GameObject* spray = splash.Get()) {
      if (auto* system = spray->GetComponent<ParticleSystem>()) {
        system->Play();
        const Handle<ParticleSystem> running(system);
        scene.Timers().Timer(kSplashSeconds, [running] {
          if (ParticleSystem* done = running.Get()) done->Stop();
        });
      }
    }
  }

  // Rolled onto one side or the other, with a random heading.
  const int side = scene.Rng().Range(0, 2);
  const int heading = scene.Rng().Range(-45, 45);
  const Vec3 lying(0.0f, static_cast<float>(heading), side == 0 ? 90.0f : -90.0f);

  TweenSystem& tweens = scene.Tweens();
  // As it starts to sink it fades into the water, long before it would drift down the screen.
  const Handle<MeshRenderer> look(fish.GetComponent<MeshRenderer>());
  Tween fade = tweens.Float(1.0f, 0.0f, kFadeSeconds, [look](float alpha) {
    if (MeshRenderer* renderer = look.Get()) renderer->alpha = alpha;
  });
  Tween floating = tweens.NewSequence();
  floating.Append(tweens.Rotate(fish, lying, kRollSeconds, RotateMode::Shortest))
      .Join(tweens.MoveY(fish, WaterSurfaceY, kSettleSeconds))
      .Append(tweens.MoveY(fish, WaterSurfaceY - kBobDepth, kBobSeconds).SetLoops(kBobLoops, LoopType::Yoyo))
      .Append(tweens.MoveY(fish, WaterSurfaceY - kSinkDepth, kSinkSeconds))
      .Join(fade)
      .SetLink(fish);
  const Handle<GameObject> self(&fish);
  floating.AppendCallback([floating, self]() mutable {
    floating.Kill();
    if (GameObject* gone = self.Get()) gone->GetScene().Destroy(*gone);
  });

  if (ms && ms->GetSoundMuteFlag() == 0 && audiosource) audiosource->Play();
  floating.Play();
}

void FeedFishScript::EatFishEnd(Tween dojump) {
  dojump.Kill();
  Scene& scene = GetScene();
  // The spray of the catch stays a moment where the fish went into the mouth.
  if (GameObject* spray = splash.Get()) {
    spray->SetParent(nullptr, true);
    if (auto* system = spray->GetComponent<ParticleSystem>()) system->Play();
    const Handle<GameObject> gone(spray);
    scene.Timers().Timer(kSplashSeconds, [gone] {
      if (GameObject* done = gone.Get()) done->GetScene().Destroy(*done);
    });
  }
  scene.Destroy(Owner());
}

}  // namespace lagoon
