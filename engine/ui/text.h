// Text: a UI string shown on its object.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace lagoon {

class Text : public Component {
  LAGOON_COMPONENT(Text)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  std::string text;
};

}  // namespace lagoon
