// The SDL side of a window run, the same on the desktop and in the browser: SDL2_mixer's
// sound, the GL renderer with every mesh the game draws, SDL2_image's codec, the system's
// browser for web addresses, the display's density and the preferred language.
#pragma once

#include "app/window_loop.h"

namespace lagoon {

void UseSdlBackends(WindowBackends& backends);

}  // namespace lagoon
