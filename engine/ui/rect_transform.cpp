// RectTransform layout: anchors and pivot to local positions, and back.
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace lagoon {

namespace {

// Turns anchors, pivot and size delta into rectangles and object positions. Rect climbs the parent
// chain and rebuilds each rectangle on every call, so nothing here caches a size. The anchored
// position is derived too, as the local position minus a reference point that moves with the
// layout fields. A layout change must therefore measure that offset first, then change the fields,
// then write the position back; ChangeLayout does so for the element and RelayoutChildren for its
// descendants.
bool SameRect(const LayoutRect& a, const LayoutRect& b) { return a.min == b.min && a.size == b.size; }

}  // namespace

void RectTransform::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("anchor_min", anchor_min_, FieldKind::Setting);
  fields.Vector2("anchor_max", anchor_max_, FieldKind::Setting);
  fields.Vector2("pivot", pivot_, FieldKind::Setting);
  if (placed_) {
    // Once placed, the object's position is the truth: show that.
    Vec2 live = AnchoredPosition();
    fields.Vector2("anchored_position", live, FieldKind::Setting);
  } else {
    fields.Vector2("anchored_position", anchored_position, FieldKind::Setting);
  }
  fields.Vector2("size_delta", size_delta_, FieldKind::Setting);
}

void RectTransform::Awake() {
  // A canvas places its own object (and sizes this rectangle, which may be added after it);
  // every other element starts at its loaded position.
  if (auto* canvas = Owner().GetComponent<Canvas>()) {
    canvas->Refresh(true);
    return;
  }
  // SetAnchoredPosition also sets placed_, so a position given before the element wakes is not
  // overwritten by the loaded one.
  if (!placed_) ApplyLoadedPosition();
}

void RectTransform::ApplyLoadedPosition() { SetAnchoredPosition(anchored_position); }

const RectTransform* RectTransform::ParentRect() const {
  const GameObject* parent = Owner().Parent();
  return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

LayoutRect RectTransform::RectIn(const LayoutRect& parent) const {
  LayoutRect rect;
  // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give 1 * 400 - 20 = 380, and a
  // pivot of 0.5 then puts min at -190. Where both anchors are equal, the size delta is the whole
  // size.
  rect.size = (anchor_max_ - anchor_min_) * parent.size + size_delta_;
  rect.min = -pivot_ * rect.size;
  return rect;
}

LayoutRect RectTransform::Rect() const {
  const RectTransform* parent = ParentRect();
  // Without a parent rectangle the zero one stands in: the size is then the size delta alone and
  // the reference point is the parent's origin.
  return RectIn(parent != nullptr ? parent->Rect() : LayoutRect{});
}

Vec2 RectTransform::ReferencePointIn(const LayoutRect& parent) const {
  // The pivot picks the point between the two anchors. With parent min -200 and size 400, anchors
  // 0 and 1 with pivot 0.5 give -200 + 400 * 0.5 = 0; both anchors at 1 give 200, the right edge.
  return parent.min + parent.size * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

Vec2 RectTransform::ReferencePoint() const {
  const RectTransform* parent = ParentRect();
  return ReferencePointIn(parent != nullptr ? parent->Rect() : LayoutRect{});
}

Vec2 RectTransform::AnchoredPosition() const { return Vec2(Owner().LocalPosition()) - ReferencePoint(); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
  const Vec3 local = Owner().LocalPosition();
  const Vec2 xy = ReferencePoint() + position;
  Owner().SetLocalPosition(Vec3(xy, local.z));
  placed_ = true;
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
  // A canvas's own rectangle is laid out in the screen, by its canvas.
  if (auto* canvas = Owner().GetComponent<Canvas>()) {
    change();
    canvas->Refresh(true);
    return;
  }
  const RectTransform* parent_rect = ParentRect();
  const LayoutRect parent = parent_rect != nullptr ? parent_rect->Rect() : LayoutRect{};
  const Vec3 local = Owner().LocalPosition();
  // Measured before the change, since new anchors or a new pivot move the reference point and the
  // old offset could no longer be recovered.
  const Vec2 anchored = Vec2(local) - ReferencePointIn(parent);
  const LayoutRect before = RectIn(parent);
  change();
  Owner().SetLocalPosition(Vec3(ReferencePointIn(parent) + anchored, local.z));
  const LayoutRect after = RectIn(parent);
  // A pivot change alone also counts: at width 100, going from 0.5 to 0 moves min from -50 to 0,
  // so the children must shift by 50 to stay in place within the rectangle.
  if (!SameRect(before, after)) RelayoutChildren(before, after);
}

void RectTransform::RelayoutChildren(const LayoutRect& before, const LayoutRect& after) {
  for (GameObject* child : Owner().Children()) {
    auto* rect = child->GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    const Vec3 local = child->LocalPosition();
    // The old rectangle has to be passed in, because Rect() on the parent already returns the new
    // one here.
    const Vec2 anchored = Vec2(local) - rect->ReferencePointIn(before);
    const LayoutRect child_before = rect->RectIn(before);
    child->SetLocalPosition(Vec3(rect->ReferencePointIn(after) + anchored, local.z));
    const LayoutRect child_after = rect->RectIn(after);
    // A child with equal anchors keeps its rectangle when only the parent's changes, so the walk
    // ends there; a stretched child passes its own change down.
    if (!SameRect(child_before, child_after)) rect->RelayoutChildren(child_before, child_after);
  }
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  ChangeLayout([&] { anchor_min_ = anchor; });
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  ChangeLayout([&] { anchor_max_ = anchor; });
}

void RectTransform::SetPivot(Vec2 pivot) {
  ChangeLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vec2 size_delta) {
  ChangeLayout([&] { size_delta_ = size_delta; });
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const RectTransform* parent = ParentRect();
  const Vec2 parent_size = parent != nullptr ? parent->Rect().size : Vec2(0.0f);
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  // For a width of 300 in a parent 400 wide, anchors 0 and 1 need a size delta of 300 - 400 =
  // -100.
  ChangeLayout([&] { size_delta_[i] = size - parent_size[i] * (anchor_max_[i] - anchor_min_[i]); });
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Mat4 to_world = Owner().LocalToWorld();
  const LayoutRect rect = Rect();
  const Vec2 lo = rect.min;
  const Vec2 hi = rect.Max();
  auto at = [&to_world](float x, float y) { return Vec3(to_world * Vec4(x, y, 0.0f, 1.0f)); };
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

bool RectTransform::WorldToLocalPoint(Vec2 world, Vec2& local) const {
  // UI lies in the world's z = 0 plane: invert the 2D part of the element's transform.
  const Mat4 m = Owner().LocalToWorld();
  const float a = m[0][0];
  const float b = m[1][0];
  const float c = m[0][1];
  const float d = m[1][1];
  const float det = a * d - b * c;
  // Written as a negated comparison so that a NaN determinant is refused too; `local` is then left
  // untouched.
  if (!(std::abs(det) > 1e-12f)) return false;
  const Vec2 offset = world - Vec2(m[3][0], m[3][1]);
  local = Vec2(d * offset.x - b * offset.y, -c * offset.x + a * offset.y) / det;
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local{0.0f};
  return WorldToLocalPoint(screen, local) && Rect().Contains(local);
}

Vec2 ScreenToCanvasLocal(const RectTransform& rect, Vec2 screen) {
  Vec2 local{0.0f};
  // For an element squashed flat the result stays (0, 0), its pivot.
  rect.WorldToLocalPoint(screen, local);
  return local;
}

}  // namespace lagoon
