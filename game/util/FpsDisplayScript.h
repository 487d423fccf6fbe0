// FpsDisplayScript: shows the measured frame rate in a UI text, refreshed twice a second.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Text;

class FpsDisplayScript : public Component {
  LAGOON_COMPONENT(FpsDisplayScript)

 public:
  static constexpr float kInterval = 0.5f;  // seconds between two displays

  void DescribeFields(FieldVisitor& fields) override;
  void Start() override;
  void Update() override;

  int32_t frameCount = 0;
  float prevTime = 0.0f;
  float fps = 0.0f;
  Handle<Text> text;

 private:
  float RealTime() const;
};

}  // namespace lagoon
