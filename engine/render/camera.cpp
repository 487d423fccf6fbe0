// Camera projection: the pinhole model shared by picking, UI placement and the renderer.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

// Keeps a point in the camera plane from dividing by zero: it lands far off screen instead.
float SafeDepth(float depth) {
  constexpr float kMin = 1e-6f;
  if (std::abs(depth) >= kMin) return depth;
  // The sign is kept, so a point just behind the plane stays on that side: -1e-7 becomes -1e-6,
  // and 0 becomes 1e-6.
  return depth < 0.0f ? -kMin : kMin;
}

// Depth first, each object before its children. A tagged object without an enabled camera does not
// end the search; its children are still looked through.
Camera* FindMain(const std::vector<GameObject*>& objects) {
  for (GameObject* object : objects) {
    if (!object->ActiveSelf()) continue;  // nothing below an inactive object is active
    if (object->Tag() == Camera::kMainTag) {
      if (auto* camera = object->GetComponent<Camera>(); camera != nullptr && camera->Enabled()) return camera;
    }
    if (Camera* found = FindMain(object->Children())) return found;
  }
  return nullptr;
}

}  // namespace

void Camera::DescribeFields(FieldVisitor& fields) {
  fields.Float("field_of_view", field_of_view, FieldKind::Setting);
  fields.Float("near_clip", near_clip, FieldKind::Setting);
  fields.Float("far_clip", far_clip, FieldKind::Setting);
  fields.Bool("depth_texture", depth_texture, FieldKind::Setting);
}

Vec2 Camera::PixelSize() const { return GetScene().GetServices().platform.screen_size; }

float Camera::Aspect() const {
  // At least one pixel each way, so a 0 by 0 screen gives an aspect of 1 instead of 0 / 0.
  const Vec2 size = glm::max(PixelSize(), Vec2(1.0f));
  return size.x / size.y;
}

Vec2 Camera::HalfExtentAtUnitDepth() const {
  // A field of view of 0 or 180 degrees has no usable projection.
  const float fov = std::clamp(field_of_view, 1e-3f, 179.0f);
  // At 60 degrees this is tan(30°), about 0.577; on a 1920 by 1080 screen the half width is then
  // about 1.026.
  const float half_height = std::tan(glm::radians(fov) * 0.5f);
  return Vec2(half_height * Aspect(), half_height);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const GameObject& self = Owner();
  const Vec3 local = glm::inverse(self.Rotation()) * (world - self.Position());
  const Vec2 half = HalfExtentAtUnitDepth();
  const float depth = SafeDepth(local.z);
  const Vec2 ndc(local.x / (depth * half.x), local.y / (depth * half.y));
  // From -1..1 to pixels: a point straight ahead has ndc (0, 0) and lands at (960, 540) on a 1920
  // by 1080 screen.
  const Vec2 screen = (ndc + 1.0f) * 0.5f * glm::max(PixelSize(), Vec2(1.0f));
  // The true depth is returned, not the one SafeDepth adjusted, so a negative z still tells that
  // the point is behind the camera.
  return Vec3(screen, local.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const GameObject& self = Owner();
  const Vec2 ndc = Vec2(screen) / glm::max(PixelSize(), Vec2(1.0f)) * 2.0f - 1.0f;
  const Vec2 half = HalfExtentAtUnitDepth();
  // The extent grows with depth; at z = 0 every screen point gives the camera's own position.
  const Vec3 local(ndc * half * screen.z, screen.z);
  return self.Position() + self.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const GameObject& self = Owner();
  const Vec2 ndc = screen / glm::max(PixelSize(), Vec2(1.0f)) * 2.0f - 1.0f;
  const Vec3 at_unit_depth(ndc * HalfExtentAtUnitDepth(), 1.0f);  // camera space
  const Quat rotation = self.Rotation();
  Ray ray;
  // `at_unit_depth` has z = 1, so scaling it by `near_clip` lands exactly on the near plane.
  // Scaling the normalized direction would fall short of it away from the screen's centre.
  ray.origin = self.Position() + rotation * (at_unit_depth * std::max(near_clip, 0.0f));
  ray.direction = glm::normalize(rotation * at_unit_depth);
  return ray;
}

Mat4 Camera::ViewMatrix() const {
  const GameObject& self = Owner();
  // Built from position and rotation alone, so the object's scale does not distort the view.
  return glm::inverse(glm::translate(Mat4(1.0f), self.Position()) * glm::mat4_cast(self.Rotation()));
}

Mat4 Camera::ProjectionMatrix() const {
  // The same limits as in HalfExtentAtUnitDepth; change both together, or picking and drawing
  // disagree.
  const float fov = std::clamp(field_of_view, 1e-3f, 179.0f);
  const float near_plane = std::max(near_clip, 1e-6f);
  // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives a far plane of
  // 0.6.
  const float far_plane = std::max(far_clip, near_plane * 2.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), near_plane, far_plane);
}

Camera* Camera::Main(const Scene& scene) { return FindMain(scene.Roots()); }

}  // namespace lagoon
