// WaterDepthCamera: makes its camera render the depth texture the water's shading reads.
#pragma once

#include "engine/scene/component.h"

namespace lagoon {

class WaterDepthCamera : public Component {
  LAGOON_COMPONENT(WaterDepthCamera)

 public:
  void Start() override { Set(); }

 private:
  void Set();
};

}  // namespace lagoon
