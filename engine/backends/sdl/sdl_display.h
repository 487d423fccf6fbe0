// The displays as SDL reports them: density and usable areas.
#pragma once

#include <vector>

#include "engine/platform/window_place.h"

namespace lagoon {

// Diagonal dots per inch of the first display; 0 when SDL does not know.
float SdlDisplayDpi();
// Each display's usable area (the desktop less task bars and docks), the main display first;
// SDL's video must be started.
std::vector<WindowRect> SdlUsableAreas();

}  // namespace lagoon
