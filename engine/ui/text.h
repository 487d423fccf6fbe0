// Text: a UI string shown on its object.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace lagoon {

class Text : public Component {
  LAGOON_COMPONENT(Text)

 public:
  void DescribeFields(FieldVisitor& fields) override { fields.String("text", text, FieldKind::Setting); }

  std::string text;
};

}  // namespace lagoon
