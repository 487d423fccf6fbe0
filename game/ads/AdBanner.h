// AdBanner: the banner placement. The game says whether it wants the banner; the banner
// becomes visible once its ad has loaded.
#pragma once

#include "engine/scene/component.h"

namespace lagoon {

class AdBanner : public Component {
  LAGOON_COMPONENT(AdBanner)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  void Show();  // the game wants the banner visible
  bool Visible() const { return show && loaded; }

  bool show = false;
  bool loaded = false;
};

}  // namespace lagoon
