// HideBehindPanels: leaves its object's UI undrawn while one of the listed panels is open, so
// a hint meant for the game (the tutorial's card and arrow) does not show through a panel that
// stops the game. Only the drawing changes: the object keeps its own active flag.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class GameObject;

class HideBehindPanels : public Component {
  LAGOON_COMPONENT(HideBehindPanels)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  // True while an enabled instance's panel is open.
  bool Hides() const;

  std::vector<Handle<GameObject>> panels;
};

// True when `object` or one of its ancestors carries a HideBehindPanels that hides it now.
bool HiddenBehindPanel(const GameObject& object);

}  // namespace lagoon
