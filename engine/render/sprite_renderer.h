// SpriteRenderer: a picture in the 3D world (not on the UI canvas): a square of `size` units
// at its object's position, facing the camera, tinted by `color`. The sprite is a file under
// the assets folder, as for UI images; an empty or missing one draws as a plain square.
#pragma once

#include <string>

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace lagoon {

class SpriteRenderer : public Component {
  LAGOON_COMPONENT(SpriteRenderer)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.String("sprite", sprite, FieldKind::Setting);
    ColorField(fields, color, FieldKind::Setting);
    fields.Float("size", size, FieldKind::Setting);
  }

  std::string sprite;    // "sprites/star.png"
  Vec4 color{1.0f};      // multiplies the picture (alpha included)
  float size = 1.0f;     // edge length in world units, before the object's scale
};

}  // namespace lagoon
