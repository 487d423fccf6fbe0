// ToyLook: the toy's drawn size against the screen.
#include "game/water/ToyLook.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

float ToyDrawnWidthBound(const Camera& camera, Vec3 centre, float radius) {
  const Vec3 to_centre = centre - camera.Owner().Position();
  const float distance = glm::length(to_centre);
  const float depth = camera.WorldToScreenPoint(centre).z;
  if (depth <= 0.0f) return 0.0f;
  if (distance <= radius) return std::numeric_limits<float>::infinity();
  // A ball's outline seen from `distance` is a circle wider than the ball by d / sqrt(d² - r²);
  // off the axis the picture stretches it by up to distance / depth more.
  const float outline = radius * distance / std::sqrt(distance * distance - radius * radius);
  const float stretch = distance / depth;
  const Vec2 size = camera.PixelSize();
  const float focal = size.y * 0.5f / std::tan(glm::radians(camera.field_of_view) * 0.5f);
  return 2.0f * outline * stretch * stretch * focal / depth;
}

float ToyDrawScale(const Camera& camera, Vec3 centre, float radius) {
  if (camera.WorldToScreenPoint(centre).z <= 0.0f) return 0.0f;
  const float limit = kToyMaxScreenShare * camera.PixelSize().x;
  // The outline grows faster than the ball near the camera: halve until it fits.
  float scale = 1.0f;
  for (int i = 0; i < 40 && ToyDrawnWidthBound(camera, centre, radius * scale) > limit; ++i) {
    const float width = ToyDrawnWidthBound(camera, centre, radius * scale);
    scale *= std::isfinite(width) ? std::max(0.5f, limit / width * 0.98f) : 0.5f;
  }
  return scale;
}

void ToyLook::DescribeFields(FieldVisitor& fields) { fields.Float("radius", radius, FieldKind::Setting); }

void ToyLook::LateUpdate() {
  auto* mesh = Owner().GetComponent<MeshRenderer>();
  const Camera* camera = Camera::Main(GetScene());
  if (mesh == nullptr || camera == nullptr) return;
  mesh->draw_scale = ToyDrawScale(*camera, Owner().Position(), radius);
}

}  // namespace lagoon
