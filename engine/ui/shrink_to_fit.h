// ShrinkToFit: keeps a UI rectangle at its preferred size where its parent has room for it,
// and shrinks it to the room there is (less a margin on each side) where it has not; a
// panel whose content scrolls stays on a small screen that way.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class ShrinkToFit : public Component {
  LAGOON_COMPONENT(ShrinkToFit)

 public:
  // Fits before what lays out inside it (a scroll view) reads its size.
  int ExecutionOrder() const override { return -8000; }
  void DescribeFields(FieldVisitor& fields) override;
  void Start() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();

  Vec2 preferred_size{100.0f, 100.0f};
  Vec2 margin{0.0f, 0.0f};  // kept free on each side, in the parent's units
};

}  // namespace lagoon
