// FpsDisplayScript: frames counted against real time, shown every half second.
#include "game/util/FpsDisplayScript.h"

#include <cstdio>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"

namespace lagoon {

void FpsDisplayScript::DescribeFields(FieldVisitor& fields) {
  fields.Int("frameCount", frameCount, FieldKind::State);
  fields.Float("prevTime", prevTime, FieldKind::State);
  fields.Float("fps", fps, FieldKind::State);
  ReferenceField(fields, "text", text);
}

float FpsDisplayScript::RealTime() const {
  const Services& services = GetScene().GetServices();
  // Headless runs have no real clock: their game time, in fixed steps, stands in for it.
  const double seconds = services.real_time ? services.real_time() : GetScene().Clock().Time();
  return static_cast<float>(seconds);
}

void FpsDisplayScript::Start() {
  frameCount = 0;
  prevTime = 0.0f;
}

void FpsDisplayScript::Update() {
  ++frameCount;
  const float now = RealTime();
  if (now - prevTime < kInterval) return;
  fps = static_cast<float>(frameCount) / (now - prevTime);
  if (Text* shown = text.Get()) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", static_cast<double>(fps));
    shown->text = digits;
  }
  frameCount = 0;
  prevTime = RealTime();
}

}  // namespace lagoon
