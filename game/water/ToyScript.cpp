// The toy's landing, its floating, and its flight back to the player.
#include "game/water/ToyScript.h"

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/water/WaveLook.h"

namespace lagoon {

namespace {

bool IsLandingPlace(const GameObject& other) { return other.Name() == "WaterSurface" || other.Name() == "Dolphin"; }

// The main camera's object; before the scene gives it a Camera, the object tagged as one.
const GameObject* FindMainCamera(const Scene& scene) {
  if (const Camera* camera = Camera::Main(scene)) return &camera->Owner();
  for (const GameObject* object : scene.AllObjects()) {
    if (object->Tag() == Camera::kMainTag) return object;
  }
  return nullptr;
}

}  // namespace

void ToyScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms, FieldKind::State);
  fields.Int("toystate", toystate, FieldKind::State);
  ReferenceField(fields, "rb", rb, FieldKind::State);
  fields.Float("WaterSurfaceY", WaterSurfaceY, FieldKind::Setting);
  ReferenceField(fields, "audiosource", audiosource);
}

void ToyScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<ToyScript>()
      .Operation("WaterHit", &ToyScript::WaterHit)
      .Operation("CatchToy", &ToyScript::CatchToy)
      .Operation("ReturnToy", &ToyScript::ReturnToy);
}

void ToyScript::Start() {
  toystate = 0;
  rb = Owner().GetComponent<Rigidbody>();
}

void ToyScript::OnDisable() { sequence.Kill(); }

void ToyScript::setManagerScript(ManagerScript& manager) { ms = &manager; }

void ToyScript::OnTriggerEnter(GameObject& other) {
  if (other.Tag() == "Wave") {
    // Washed away: the spray shows where it went under the crest.
    if (auto* look = other.GetComponent<WaveLook>()) look->WashAway(Owner().Position());
    sequence.Kill();
    GetScene().Destroy(Owner());
  }
  if (IsLandingPlace(other) && toystate == 0) WaterHit();
}

void ToyScript::WaterHit() {
  if (toystate != 0) return;
  if (rb) rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
  if (ms && ms->GetSoundMuteFlag() == 0 && audiosource) audiosource->Play();

  toystate = 1;
  // Landed, whatever it touched first (the dolphin may come before the water): the throw
  // stops carrying it, and it floats at the water height where it is.
  GameObject& toy = Owner();
  TweenSystem& tweens = GetScene().Tweens();
  tweens.KillTarget(toy);
  Vec3 position = toy.Position();
  position.y = WaterSurfaceY;
  toy.SetPosition(position);

  sequence = tweens.NewSequence();
  sequence.Append(tweens.MoveY(toy, WaterSurfaceY, kSettleSeconds))
      .Append(tweens.MoveY(toy, WaterSurfaceY - kBobDepth, kBobSeconds).SetLoops(kBobLoops, LoopType::Yoyo));
  sequence.Play();
}

void ToyScript::CatchToy() {
  toystate = 3;
  sequence.Kill();
}

void ToyScript::ReturnToy() {
  GameObject& toy = Owner();
  // Without a camera the toy hops where it is and goes all the same.
  const GameObject* camera = FindMainCamera(GetScene());
  const Vec3 from = camera != nullptr ? camera->Position() : toy.Position() + Vec3(0.0f, kReturnDrop, 0.0f);
  const Vec3 to(from.x, from.y - kReturnDrop, from.z);
  const Handle<GameObject> self(&toy);
  GetScene().Tweens().Jump(toy, to, kReturnPower, 1, kReturnSeconds).OnComplete([self] {
    if (GameObject* gone = self.Get()) gone->GetScene().Destroy(*gone);
  });
}

}  // namespace lagoon
