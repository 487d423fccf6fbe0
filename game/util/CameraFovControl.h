// CameraFovControl: widens the camera's vertical field of view on screens narrower than a
// reference aspect, so the scene keeps the horizontal extent it has at that aspect.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Camera;
class ComponentRegistry;

class CameraFovControl : public Component {
  LAGOON_COMPONENT(CameraFovControl)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Update() override;

  // The camera on this object; looked up again whenever the one held is gone.
  Camera* ControlledCamera();
  // Sets the wanted vertical field of view at the reference aspect and applies it.
  void fieldOfView(float value) { SetFov(value); }

  // Degrees in, degrees out; `aspect` is width / height.
  static float CalcHorizontalFOV(float verticalFOV, float aspect);
  static float CalcVerticalFOV(float horizontalFOV, float aspect);

  Vec2 Aspect{9.0f, 16.0f};
  bool OnUpdate = true;
  float fov = 60.0f;
  float c_fov = 0.0f;
  float c_base_aspect = 0.0f;
  float c_current_aspect = 0.0f;

 private:
  void SetFov(float field_of_view);

  Handle<Camera> _cam;
};

}  // namespace lagoon
