// Screenshot: a marker on the object a picture is taken from; it holds nothing and does
// nothing by itself.
#pragma once

#include "engine/scene/component.h"

namespace lagoon {

class Screenshot : public Component {
  LAGOON_COMPONENT(Screenshot)
};

}  // namespace lagoon
