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
  const Vec3 screen = camera.WorldToScreenPoint(centre);
  if (screen.z <= 0.0f) return 0.0f;
  const Vec2 size = camera.PixelSize();
  const float focal = size.y * 0.5f / std::tan(glm::radians(camera.field_of_view) * 0.5f);
  // Seen from above, the ball's outline lies between the two lines from the eye that touch
  // it: their angles either side of the line to its centre give the picture's left and right.
  const float across = (screen.x - size.x * 0.5f) / focal * screen.z;
  const float distance = std::sqrt(across * across + screen.z * screen.z);
  if (distance <= radius) return std::numeric_limits<float>::infinity();
  const float towards = std::atan2(across, screen.z), half = std::asin(radius / distance);
  constexpr float kQuarterTurn = 1.5707963f;
  if (std::abs(towards) + half >= kQuarterTurn) return std::numeric_limits<float>::infinity();
  return focal * (std::tan(towards + half) - std::tan(towards - half));
}

float ToyDrawScale(const Camera& camera, Vec3 centre, float radius) {
  if (camera.WorldToScreenPoint(centre).z <= 0.0f) return 0.0f;
  const float limit = kToyMaxScreenShare * camera.PixelSize().x;
  if (ToyDrawnWidthBound(camera, centre, radius) <= limit) return 1.0f;
  // The outline grows faster than the ball near the camera: the largest scale that fits.
  float low = 0.0f, high = 1.0f;
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (low + high);
    (ToyDrawnWidthBound(camera, centre, radius * mid) <= limit ? low : high) = mid;
  }
  return low;
}

void ToyLook::DescribeFields(FieldVisitor& fields) { fields.Float("radius", radius, FieldKind::Setting); }

void ToyLook::LateUpdate() {
  auto* mesh = Owner().GetComponent<MeshRenderer>();
  const Camera* camera = Camera::Main(GetScene());
  if (mesh == nullptr || camera == nullptr) return;
  mesh->draw_scale = ToyDrawScale(*camera, Owner().Position(), radius);
}

}  // namespace lagoon
