// The back key (Esc on the desktop, the back button on a phone): closes what is open,
// innermost first, one thing a press.
#pragma once

#include "engine/scene/scene.h"

namespace lagoon {

enum class BackClosed {
  Nothing,     // nothing was open: the press does nothing
  ToySub,      // the toy sub-menu
  WhistleSub,  // the whistle's trick sub-menu
  Book,        // the collection book
  Settings,    // the settings panel (its choices are saved, as its close button does)
  Offer,       // the food refill offer
};

// Closes the innermost thing open in `scene` the way its own close control does.
BackClosed CloseInnermost(Scene& scene);
const char* BackClosedName(BackClosed closed);

}  // namespace lagoon
