// The components of the objects in the water: the thrown fish and toys, the wave and the
// target ring, with their field lists and the operations controls and scenario scripts may
// call.
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/fields.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/game_components.h"
#include "game/water/FeedFishScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/PointScript.h"
#include "game/water/ToyLook.h"
#include "game/water/ToyScript.h"
#include "game/water/WaveLook.h"
#include "game/water/WaveScript.h"

namespace lagoon {

void FeedFishScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms, FieldKind::State);
  fields.Int("fishstate", fishstate, FieldKind::State);
  ReferenceField(fields, "rb", rb, FieldKind::State);
  fields.Float("WaterSurfaceY", WaterSurfaceY, FieldKind::Setting);
  ReferenceField(fields, "audiosource", audiosource);
  ReferenceField(fields, "splash", splash);
}

void ToyScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms, FieldKind::State);
  fields.Int("toystate", toystate, FieldKind::State);
  ReferenceField(fields, "rb", rb, FieldKind::State);
  fields.Float("WaterSurfaceY", WaterSurfaceY, FieldKind::Setting);
  ReferenceField(fields, "audiosource", audiosource);
}

void WaveScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_wave", se_wave, FieldKind::Setting);
}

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

void PointScript::DescribeFields(FieldVisitor& fields) { ReferenceField(fields, "pms", pms); }

void RegisterGameWaterComponents(ComponentRegistry& registry) {
  // EatFishEnd takes a tween handle and setManagerScript a manager: code calls them, not scripts.
  registry.Register<FeedFishScript>().Operation("WaterHit", &FeedFishScript::WaterHit);
  registry.Register<ToyScript>()
      .Operation("WaterHit", &ToyScript::WaterHit)
      .Operation("CatchToy", &ToyScript::CatchToy)
      .Operation("ReturnToy", &ToyScript::ReturnToy);
  registry.Register<ToyLook>();
  registry.Register<WaveLook>();
  registry.Register<WaveScript>().Operation("MoveWave", &WaveScript::MoveWave);
  // HitToy and SetDolphinToy take a toy and an object: the ring's trigger and the dolphin call them.
  registry.Register<PointManagerScript>()
      .Operation("SetPoint", &PointManagerScript::SetPoint)
      .Operation("HidePoint", &PointManagerScript::HidePoint)
      .Operation("HideAvoidArea", &PointManagerScript::HideAvoidArea)
      .Operation("ReduceLvTimer", &PointManagerScript::ReduceLvTimer)
      .Operation("ReturnToy", &PointManagerScript::ReturnToy);
  registry.Register<PointScript>();
}

}  // namespace lagoon
