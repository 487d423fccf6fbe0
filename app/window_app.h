// The game in an SDL2 window: OpenGL 3.3 core context, the real-time frame loop, mouse and
// touch input, lifecycle notifications, scenario scripts drawn frame by frame, screenshots
// and frame statistics.
#pragma once

#include <optional>

#include "app/options.h"

namespace lagoon {

// Runs the game in a window until it is closed (or the script ends) and returns the exit
// code. Returns nothing, after printing one line, when there is no display to open a window
// on; the caller then runs headless.
std::optional<int> RunWindowed(const Options& options);

}  // namespace lagoon
