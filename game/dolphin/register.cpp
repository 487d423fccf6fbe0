// The dolphin's components, with their field lists and the operations scene controls,
// animation events and scenario scripts may call. DolphinLook keeps its field list beside
// its look.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/fields.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinLook.h"
#include "game/dolphin/DolphinWaveRide.h"
#include "game/dolphin/DolphinScript.h"
#include "game/game_components.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/RewardCardScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon {

void DolphinScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "handscript", handscript);
  ReferenceField(fields, "SwimCenter0", SwimCenter0);
  ReferenceField(fields, "SwimCenter1", SwimCenter1);
  ReferenceField(fields, "MouthPos", MouthPos);
  ReferenceField(fields, "HeartParticle", HeartParticle);
  ReferenceField(fields, "commandsc", commandsc);
  ReferenceField(fields, "point", point);
  ReferenceField(fields, "LongParticle", LongParticle);
  ReferenceField(fields, "ShortParticle", ShortParticle);
  ReferenceField(fields, "DiveParticle", DiveParticle);
  ReferenceField(fields, "Collection", Collection);
  ReferenceField(fields, "CollectionItem", CollectionItem);
  ReferenceField(fields, "GetCollectionObj", GetCollectionObj);
  ReferenceField(fields, "GetCollectionParticle", GetCollectionParticle);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  ReferenceField(fields, "GetCollectionParticleItem", GetCollectionParticleItem);
  ReferenceField(fields, "RewardCard", RewardCard);
  fields.Int("collection_id", collection_id, FieldKind::State);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_food", se_food, FieldKind::Setting);
  fields.String("se_touch", se_touch, FieldKind::Setting);
  fields.String("se_throw", se_throw, FieldKind::Setting);
  fields.String("se_swim", se_swim, FieldKind::Setting);
  fields.String("se_swim_end", se_swim_end, FieldKind::Setting);
  fields.String("se_swimjump", se_swimjump, FieldKind::Setting);
  ReferenceField(fields, "animator", animator, FieldKind::State);
  fields.Vector3("init_position", init_position, FieldKind::State);
  fields.Vector3("init_rotation", init_rotation, FieldKind::State);
  fields.Bool("HandFlag", HandFlag, FieldKind::State);
  fields.Float("stroke_time", stroke_time, FieldKind::State);
  fields.Float("stroke_time_border", stroke_time_border, FieldKind::State);
  EnumField(fields, "dolphin_state", dolphin_state, FieldKind::State);
}

void RegisterGameDolphinComponents(ComponentRegistry& registry) {
  registry.Register<DolphinScript>()
      .Operation("DolphinInit", &DolphinScript::DolphinInit)
      .Operation("CollectionEvent", &DolphinScript::CollectionEvent)
      .Operation("GetCollection", &DolphinScript::GetCollection)
      .Operation("DolphinTap", &DolphinScript::DolphinTap)
      .Operation("DolphinStroke", &DolphinScript::DolphinStroke)
      .Operation("SetActionMove", &DolphinScript::SetActionMove)
      .Operation("ReSetAction", &DolphinScript::ReSetAction)
      .Operation("SetAnimatorString", &DolphinScript::SetAnimatorString)
      .Operation("SetParticle", &DolphinScript::SetParticle)
      .Operation("JumpSE0", &DolphinScript::JumpSE0)
      .Operation("JumpSE1", &DolphinScript::JumpSE1);
  registry.Register<DolphinLook>();
  registry.Register<DolphinWaveRide>();
}

}  // namespace lagoon
