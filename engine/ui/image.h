// Image: a sprite drawn in its RectTransform, tinted, optionally filled only in part (the
// food meter's ring), and by default a target that catches presses.
#pragma once

#include <string>

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace lagoon {

class Image : public Component {
  LAGOON_COMPONENT(Image)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.String("sprite", sprite, FieldKind::Setting);
    fields.Float("fill_amount", fill_amount, FieldKind::Setting);
    ColorField(fields, color, FieldKind::Setting);
    fields.Bool("raycast_target", raycast_target, FieldKind::Setting);
  }

  std::string sprite;
  float fill_amount = 1.0f;                 // 0..1, the part of the sprite shown
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};       // RGBA tint
  bool raycast_target = true;               // catches presses, hiding what lies below
};

}  // namespace lagoon
