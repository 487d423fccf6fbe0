// SafeAreaScript: keeps its UI rectangle fitted to the device's safe area (the part of the
// screen no notch, hole or system bar covers) and tells the margins around it.
#pragma once

#include <vector>

#include "engine/base/platform_info.h"
#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class RectTransform;

class SafeAreaScript : public Component {
  LAGOON_COMPONENT(SafeAreaScript)

 public:
  // Fits before game code reads UI positions in its Update, after the canvas.
  int ExecutionOrder() const override { return -9000; }
  void DescribeFields(FieldVisitor& fields) override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Distances from the fitted rectangle to its parent's edges, and its size, in layout units.
  float MarginTop();
  float MarginBottom();
  float MarginLeft();
  float MarginRight();
  Vec2 Size();

  std::vector<Handle<GameObject>> ActiveObjects;
  Vec2 screenSize{0.0f};
  PixelRect safeareaRect;
  bool ApplySafeAreaFlag = false;

 private:
  void ApplySafeArea(bool forced);
  RectTransform* Rect();
  // Applies first when nothing has been applied yet.
  RectTransform* AppliedRect();

  Handle<RectTransform> _rt;
};

}  // namespace lagoon
