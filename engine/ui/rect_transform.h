// RectTransform: the layout of a UI element relative to its parent rectangle: anchors,
// pivot, anchored position and size delta, in canvas units.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class RectTransform : public Component {
  LAGOON_COMPONENT(RectTransform)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0.0f, 0.0f};
  Vec2 size_delta{100.0f, 100.0f};
};

}  // namespace lagoon
