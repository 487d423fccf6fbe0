// PointScript: the ring's trigger, which tells toys from everything else.
#include "game/water/PointScript.h"

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "game/water/PointManagerScript.h"
#include "game/water/ToyScript.h"

namespace lagoon {

void PointScript::DescribeFields(FieldVisitor& fields) { ReferenceField(fields, "pms", pms); }

void PointScript::OnTriggerEnter(GameObject& other) {
  if (other.Tag() != "Toy") return;
  if (ToyScript* toy = other.GetComponent<ToyScript>()) pms->HitToy(*toy);
}

}  // namespace lagoon
