// Camera: a perspective view along its object's +Z axis, covering the whole screen. It
// converts between world points and screen pixels (origin at the bottom-left) and casts
// rays through screen points for picking.
#pragma once

#include "engine/base/ray.h"
#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class Camera : public Component {
  LAGOON_COMPONENT(Camera)

 public:
  static constexpr const char* kMainTag = "MainCamera";

  void DescribeFields(FieldVisitor& fields) override;

  Vec2 PixelSize() const;                             // the screen size in pixels
  float Aspect() const;                               // width / height
  // x, y in pixels; z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: screen.z is that distance.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen point; unit direction.
  Ray ScreenPointToRay(Vec2 screen) const;
  // For the renderer: world to camera space (+Z forward) and camera space to clip space
  // (depth -1 at the near plane, +1 at the far plane).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  // The first active, enabled camera in hierarchy order whose object is tagged "MainCamera".
  static Camera* Main(const Scene& scene);

  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  bool depth_texture = false;   // the water shading samples the scene depth

 private:
  Vec2 HalfExtentAtUnitDepth() const;  // tan(fov / 2) scaled by the aspect, then tan(fov / 2)
};

}  // namespace lagoon
