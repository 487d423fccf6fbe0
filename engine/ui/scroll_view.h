// ScrollView: shows a part of a larger content rectangle through a viewport rectangle.
// The normalised position says which part, 0 to 1 on each axis: x 0 shows the left end and
// 1 the right end, y 1 the top and 0 the bottom. A finger dragged inside the viewport moves
// the content with it and the mouse wheel scrolls it (the pointer router delivers both);
// either way it stops at the ends.
// The content is a child of the viewport (unrotated, unscaled); an axis whose content fits
// the viewport does not move.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

class ScrollView : public Component {
  LAGOON_COMPONENT(ScrollView)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void Update() override;

  RectTransform* Viewport() const;          // `viewport`, else the rectangle on this object
  RectTransform* Content() const { return content.Get(); }
  Vec2 NormalizedPosition() const { return normalized_position; }
  void SetNormalizedPosition(Vec2 position); // clamped to 0..1, applied at once
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition(Vec2(x, normalized_position.y)); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition(Vec2(normalized_position.x, y)); }
  // How far the content reaches beyond the viewport on each axis, in the viewport's units.
  Vec2 HiddenSize() const;
  // The finger moved by `screen_delta` pixels: the content follows it.
  void DragBy(Vec2 screen_delta);
  // The wheel turned `notches` (y away from the user shows what lies above).
  void ScrollBy(Vec2 notches);

  Handle<RectTransform> viewport;
  Handle<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  float wheel_step = 120.0f;                 // viewport units a wheel notch scrolls
  Vec2 normalized_position{0.0f, 1.0f};
  bool dragging = false;

 private:
  // The content's and the viewport's rectangles in the viewport's local units.
  bool Rects(LayoutRect& view, LayoutRect& shown) const;
  void Apply();
};

}  // namespace lagoon
