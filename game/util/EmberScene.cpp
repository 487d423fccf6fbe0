// EmberScene: hierarchy distances, scroll-view centring and relative rectangle bounds.
#include "game/util/EmberScene.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace lagoon {

namespace {

// Measures and searches the object hierarchy, and does the geometry for scroll views and rectangle
// bounds. Distances come from following parent links upwards, while listing goes downwards through
// active children. Centring a scroll view chains three steps: an item's centre, its normalised
// position, then the setters on the view.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Depth first; an object without a rectangle is passed over, its children are not.
void ListActive(const GameObject& object, std::vector<RectTransform*>& out) {
  if (auto* rect = object.GetComponent<RectTransform>()) out.push_back(rect);
  for (const GameObject* child : object.Children()) {
    if (child->ActiveSelf()) ListActive(*child, out);  // nothing below an inactive object is listed
  }
}

}  // namespace

int32_t EmberScene::GetRelativeHierarchyDistance(const GameObject* parent, const GameObject* child) {
  if (parent == nullptr || child == nullptr) return -1;
  int32_t count = 0;
  // Walking off the top of the tree makes the pointer null, and the check inside the loop returns
  // before the next step would dereference it.
  for (const GameObject* at = child; at != parent; at = at->Parent()) {
    if (at == nullptr) return -1;
    ++count;
  }
  return count;
}

bool EmberScene::GetRelativeHierarchyDistance(const GameObject* t0, const GameObject* t1, int32_t& distance) {
  // The same object counts as down with distance 0. If t1 is a grandchild of t0 the result is 2,
  // and with the arguments swapped it is -2.
  if (const int32_t down = GetRelativeHierarchyDistance(t0, t1); down >= 0) {
    distance = down;
    return true;
  }
  if (const int32_t up = GetRelativeHierarchyDistance(t1, t0); up >= 0) {
    distance = -up;
    return true;
  }
  distance = 0;
  return false;
}

Vec2 EmberScene::GetCenter(const RectTransform& rect) {
  // Moves from the pivot to the middle: position (10, 10), pivot (0, 0) and size (100, 40) give
  // (60, 30).
  return rect.AnchoredPosition() - (rect.Pivot() - Vec2(0.5f)) * rect.SizeDelta();
}

Vec2 EmberScene::GetCenterNormalizedPosition(const ScrollView& scroll, const RectTransform& rect) {
  const RectTransform* port = scroll.Viewport();
  const RectTransform* content = scroll.Content();
  const Vec2 view = port != nullptr ? port->Rect().size : Vec2(0.0f);
  const Vec2 inner = content != nullptr ? content->SizeDelta() : Vec2(0.0f);
  const Vec2 c = GetCenter(rect);
  const float x = 1.0f - Clamp01((c.x - view.x * 0.5f) / (inner.x - view.x));
  // Negating c.y turns an offset downwards into a positive distance. With a view of 100, content
  // of 300 and c.y of -150, this is 1 - (150 - 50) / 200 = 0.5.
  const float y = 1.0f - Clamp01((-c.y - view.y * 0.5f) / (inner.y - view.y));
  return Vec2(x, y);
}

void EmberScene::SetCenter(ScrollView* scroll, const RectTransform* rect, bool horizontal, bool vertical) {
  if (scroll == nullptr || rect == nullptr) return;
  const Vec2 p = GetCenterNormalizedPosition(*scroll, *rect);
  if (horizontal) scroll->SetHorizontalNormalizedPosition(p.x);
  if (vertical) scroll->SetVerticalNormalizedPosition(p.y);
}

RectTransform* EmberScene::GetContentAtIndex(const ScrollView& scroll, int32_t index) {
  RectTransform* content = scroll.Content();
  if (content == nullptr || index < 0) return nullptr;
  std::vector<RectTransform*> listed;
  // Only children are tested for being active, so the content itself is listed first even when its
  // own object is inactive.
  ListActive(content->Owner(), listed);
  return static_cast<size_t>(index) < listed.size() ? listed[static_cast<size_t>(index)] : nullptr;
}

Bounds EmberScene::CalculateRelativeRectBounds(const GameObject& root, const RectTransform& child) {
  // Starting from the opposite extremes lets the first corner replace both limits.
  Vec3 lo = V3_Max;
  Vec3 hi = V3_Min;
  const Mat4 to_root = glm::inverse(root.LocalToWorld());
  for (const Vec3& corner : child.WorldCorners()) {
    const Vec3 p(to_root * Vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Limits of 2 and 6 on an axis give centre 4 and half-size 2.
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace lagoon
