// PointScript: sits on the target ring's trigger volume and reports the toys that pass
// through it to the ring's manager; anything else going through is ignored.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class PointManagerScript;

class PointScript : public Component {
  LAGOON_COMPONENT(PointScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void OnTriggerEnter(GameObject& other) override;

  Handle<PointManagerScript> pms;
};

}  // namespace lagoon
