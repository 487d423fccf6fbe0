// The game in an SDL2 window: the SDL window with its OpenGL 3.3 core or ES 3.0 context, the GL
// renderer and SDL2_mixer sound, played by the window loop (window_loop.h). The one file a
// port to another platform replaces.
#pragma once

#include <optional>

#include "app/options.h"

namespace lagoon {

// Runs the game in a window until it is closed (or the script ends) and returns the exit
// code. Returns nothing, after printing one line, when there is no display to open a window
// on; the caller then runs headless.
std::optional<int> RunWindowed(const Options& options);

}  // namespace lagoon
