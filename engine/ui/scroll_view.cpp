// ScrollView: placing the content for a normalised position, dragging and the wheel.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

namespace {

// Keeps the content where the normalised position says. DragBy and ScrollBy turn movement into a
// new normalised position, SetNormalizedPosition clamps and stores it, and Apply derives the
// content's place from it. Update applies it again, so on an enabled axis a content object moved
// directly is pulled back; scroll through the normalised position instead.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void ScrollView::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "viewport", viewport);
  ReferenceField(fields, "content", content);
  fields.Bool("horizontal", horizontal, FieldKind::Setting);
  fields.Bool("vertical", vertical, FieldKind::Setting);
  fields.Float("wheel_step", wheel_step, FieldKind::Setting);
  fields.Vector2("normalized_position", normalized_position, FieldKind::Setting);
  fields.Bool("dragging", dragging, FieldKind::State);
}

RectTransform* ScrollView::Viewport() const {
  if (RectTransform* rect = viewport.Get()) return rect;
  return Owner().GetComponent<RectTransform>();
}

bool ScrollView::Rects(LayoutRect& view, LayoutRect& shown) const {
  const RectTransform* port = Viewport();
  const RectTransform* inner = Content();
  // The content's local position is in the viewport's units only when it is a direct child, so any
  // other arrangement is left alone.
  if (port == nullptr || inner == nullptr || inner->Owner().Parent() != &port->Owner()) return false;
  view = port->Rect();
  shown = inner->Rect();
  // Rect() has the content's pivot at 0; adding its local position carries it into the viewport's
  // space.
  shown.min += Vec2(inner->Owner().LocalPosition());
  return true;
}

Vec2 ScrollView::HiddenSize() const {
  LayoutRect view;
  LayoutRect shown;
  if (!Rects(view, shown)) return Vec2(0.0f);
  return glm::max(shown.size - view.size, Vec2(0.0f));
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  normalized_position = Vec2(Clamp01(position.x), Clamp01(position.y));
  Apply();
}

void ScrollView::Apply() {
  LayoutRect view;
  LayoutRect shown;
  if (!Rects(view, shown)) return;
  const Vec2 hidden = glm::max(shown.size - view.size, Vec2(0.0f));
  Vec2 move(0.0f);
  // Left edge and top edge: the content hangs from the viewport's top-left corner.
  if (horizontal) move.x = (view.min.x - hidden.x * normalized_position.x) - shown.min.x;
  // With the viewport's top at 200, its height 400 and content 1000 high, 600 is hidden: position
  // 1 puts the content's top at 200, and 0 puts it at 800, so its bottom meets the viewport's at
  // -200.
  if (vertical) move.y = (view.Max().y + hidden.y * (1.0f - normalized_position.y)) - shown.Max().y;
  if (move == Vec2(0.0f)) return;
  GameObject& object = Content()->Owner();
  object.SetLocalPosition(object.LocalPosition() + Vec3(move, 0.0f));
}

void ScrollView::DragBy(Vec2 screen_delta) {
  const RectTransform* port = Viewport();
  if (port == nullptr || !(std::isfinite(screen_delta.x) && std::isfinite(screen_delta.y))) return;
  const Vec2 hidden = HiddenSize();
  // Screen pixels to the viewport's units.
  const Vec3 scale = port->Owner().LossyScale();
  const Vec2 moved(scale.x != 0.0f ? screen_delta.x / scale.x : 0.0f, scale.y != 0.0f ? screen_delta.y / scale.y : 0.0f);
  Vec2 next = normalized_position;
  // Up shows what lies below.
  if (horizontal && hidden.x > 0.0f) next.x -= moved.x / hidden.x;
  // Dragging up 60 pixels at scale 2 is 30 units; with 600 hidden, y falls by 0.05. The check on
  // hidden also prevents a division by zero.
  if (vertical && hidden.y > 0.0f) next.y -= moved.y / hidden.y;
  SetNormalizedPosition(next);
}

void ScrollView::ScrollBy(Vec2 notches) {
  if (!(std::isfinite(notches.x) && std::isfinite(notches.y))) return;
  const Vec2 hidden = HiddenSize();
  Vec2 next = normalized_position;
  if (horizontal && hidden.x > 0.0f) next.x += notches.x * wheel_step / hidden.x;
  // One notch of 120 units over 600 hidden moves the position by 0.2, so longer content scrolls
  // the same distance per notch.
  if (vertical && hidden.y > 0.0f) next.y += notches.y * wheel_step / hidden.y;
  SetNormalizedPosition(next);
}

void ScrollView::Update() { Apply(); }  // the content may have changed size

}  // namespace lagoon
