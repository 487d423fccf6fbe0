// Canvas fitting: scale factor, placement at the screen centre, and the first placement of
// the elements loaded with it.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

void Canvas::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("reference_resolution", reference_resolution, FieldKind::Setting);
  fields.Float("match_width_or_height", match_width_or_height, FieldKind::Setting);
  ReferenceField(fields, "world_camera", world_camera, "Camera");
  fields.Float("scale_factor", scale_factor, FieldKind::State);
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
  const float t = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
  // Blending the logarithms keeps a half-way match fair to both axes: x2 and x0.5 give x1.
  const float by_width = std::log2(screen.x / reference.x);
  const float by_height = std::log2(screen.y / reference.y);
  const float scale = std::exp2(by_width + (by_height - by_width) * t);
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

RectTransform* Canvas::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

void Canvas::Awake() {
  Refresh();
  // Elements loaded with the canvas take their positions now, hidden ones included, so
  // that game code moving one before it is first shown is not undone when it wakes.
  for (GameObject* child : Owner().Children()) PlaceLoadedElements(*child);
}

void Canvas::Update() { Refresh(); }

void Canvas::Refresh(bool force) {
  const Vec2 screen = GetScene().GetServices().platform.screen_size;
  if (!force && fitted_ && screen == fitted_screen_ && reference_resolution == fitted_reference_ &&
      match_width_or_height == fitted_match_) {
    return;
  }
  Fit(screen);
}

void Canvas::Fit(Vec2 screen) {
  // A nonsense screen size from the platform lays out as an empty screen.
  if (!(std::isfinite(screen.x) && std::isfinite(screen.y))) screen = Vec2(0.0f);
  fitted_ = true;
  fitted_screen_ = screen;
  fitted_reference_ = reference_resolution;
  fitted_match_ = match_width_or_height;
  scale_factor = ScaleFactorFor(screen, reference_resolution, match_width_or_height);
  GameObject& self = Owner();
  self.SetLocalScale(Vec3(scale_factor));
  RectTransform* rect = GetRectTransform();
  if (rect == nullptr) {
    self.SetPosition(Vec3(screen * 0.5f, 0.0f));
    return;
  }
  if (!rect_claimed_) {
    // The canvas's own rectangle spans the screen until something (a safe area) narrows it.
    rect_claimed_ = true;
    rect->anchor_min_ = Vec2(0.0f);
    rect->anchor_max_ = Vec2(1.0f);
    rect->pivot_ = Vec2(0.5f);
  }
  // The rectangle covers its anchors' share of the screen, its object at the pivot.
  const LayoutRect before = rect->Rect();
  const Vec2 span = rect->anchor_max_ - rect->anchor_min_;
  const Vec2 pixels = glm::max(screen, Vec2(0.0f));
  self.SetPosition(Vec3(pixels * (rect->anchor_min_ + span * rect->pivot_), 0.0f));
  rect->size_delta_ = span * pixels / scale_factor;
  rect->placed_ = true;
  const LayoutRect after = rect->Rect();
  if (after.min != before.min || after.size != before.size) rect->RelayoutChildren(before, after);
}

void Canvas::PlaceLoadedElements(GameObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>(); rect != nullptr && !rect->placed_) {
    rect->ApplyLoadedPosition();
  }
  for (GameObject* child : object.Children()) PlaceLoadedElements(*child);
}

}  // namespace lagoon
