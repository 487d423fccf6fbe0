// CameraFovControl: the field-of-view conversions and their per-frame application.
#include "game/util/CameraFovControl.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace lagoon {

namespace {

// The factors the conversions are defined with, in 32-bit floats.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

}  // namespace

void CameraFovControl::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("Aspect", Aspect, FieldKind::Setting);
  fields.Bool("OnUpdate", OnUpdate, FieldKind::Setting);
  fields.Float("fov", fov, FieldKind::Setting);
  fields.Float("c_fov", c_fov, FieldKind::State);
  fields.Float("c_base_aspect", c_base_aspect, FieldKind::State);
  fields.Float("c_current_aspect", c_current_aspect, FieldKind::State);
}

void CameraFovControl::RegisterType(ComponentRegistry& registry) {
  registry.Register<CameraFovControl>().Operation("fieldOfView", &CameraFovControl::fieldOfView);
}

float CameraFovControl::CalcHorizontalFOV(float verticalFOV, float aspect) {
  const float t = std::tan(verticalFOV * 0.5f * kDegToRad);
  const float angle = std::atan(t * aspect);
  return (angle + angle) * kRadToDeg;
}

float CameraFovControl::CalcVerticalFOV(float horizontalFOV, float aspect) {
  const float t = std::tan(horizontalFOV * 0.5f * kDegToRad);
  const float angle = std::atan(t / aspect);
  return (angle + angle) * kRadToDeg;
}

Camera* CameraFovControl::ControlledCamera() {
  if (!_cam) _cam = Handle<Camera>(Owner().GetComponent<Camera>());
  return _cam.Get();
}

void CameraFovControl::Update() { SetFov(fov); }

void CameraFovControl::SetFov(float field_of_view) {
  fov = field_of_view;
  Camera* camera = ControlledCamera();
  if (camera == nullptr) return;
  const Vec2 pixels = camera->PixelSize();
  const float base = Aspect.x / Aspect.y;
  const float current = pixels.x / pixels.y;
  // Exact comparison: the same inputs give the same result, so there is nothing to redo.
  if (fov == c_fov && base == c_base_aspect && current == c_current_aspect) return;
  // Narrower than the reference: keep the reference's horizontal view, grow the vertical one.
  const float result = current < base ? CalcVerticalFOV(CalcHorizontalFOV(fov, base), current) : fov;
  camera->field_of_view = result;
  c_base_aspect = base;
  c_current_aspect = current;
  c_fov = fov;
}

}  // namespace lagoon
