// RectTransform: the layout of a UI element relative to its parent rectangle: anchors,
// pivot, anchored position and size delta, in the parent's units. The object's position
// stays the one truth: the anchored position is read from and written to the object's local
// position, so moving the object (a tween, game code) moves the element and vice versa.
// Under a Canvas, world positions are screen pixels (z = 0) and an element's object sits at
// its pivot.
#pragma once

#include <array>

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class Canvas;

// An axis-aligned rectangle in some object's local units.
struct LayoutRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
  LAGOON_COMPONENT(RectTransform)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void Awake() override;

  // [Layout] Changing anchors, pivot or size keeps the anchored position, and the children
  // keep theirs in the changed rectangle.
  Vec2 AnchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vec2 anchor);
  Vec2 AnchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vec2 anchor);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  Vec2 SizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vec2 size_delta);
  // Sets the rectangle's width or height, whatever the anchors add to it.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  void SetSize(Vec2 size);                            // both axes

  // [Position] The pivot's offset from the anchors' reference point in the parent.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // [Geometry]
  LayoutRect Rect() const;                            // in this object's local units, pivot at 0
  std::array<Vec3, 4> WorldCorners() const;           // bottom-left, top-left, top-right, bottom-right
  bool ContainsScreenPoint(Vec2 screen) const;
  // The local point under a world (screen) point; false when the element is squashed flat.
  bool WorldToLocalPoint(Vec2 world, Vec2& local) const;

  // The anchored position from the scene data: applied once when the element wakes (or when
  // its canvas wakes, whichever is first). At run time use AnchoredPosition().
  Vec2 anchored_position{0.0f, 0.0f};

 private:
  friend class Canvas;

  const RectTransform* ParentRect() const;
  Vec2 ReferencePoint() const;                        // where the anchored position is measured from
  Vec2 ReferencePointIn(const LayoutRect& parent) const;
  LayoutRect RectIn(const LayoutRect& parent) const;
  void ApplyLoadedPosition();
  // Runs `change` on the layout fields, then puts this element and its children back at
  // their anchored positions.
  template <class F>
  void ChangeLayout(F&& change);
  void RelayoutChildren(const LayoutRect& before, const LayoutRect& after);

  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_delta_{100.0f, 100.0f};
  bool placed_ = false;                               // the loaded position has been applied
};

// The local point inside `rect` under a screen point (relative to its pivot): a child
// anchored at the centre and given this anchored position sits under that screen point.
Vec2 ScreenToCanvasLocal(const RectTransform& rect, Vec2 screen);

}  // namespace lagoon
