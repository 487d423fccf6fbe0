// The real window: SDL2 with an OpenGL 3.3 core context (current once it opens, vsync when
// the driver allows), mouse and touch as the first touch, PNG files through SDL2_image.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/window.h"

namespace lagoon {

enum class WindowFailure {
  NoDisplay,  // no display answers: the caller may go on without a window
  Refused,    // there is a display, but it gave no window or no GL 3.3 context
};

struct SdlWindowOpening {
  std::unique_ptr<Window> window;  // set when it opened
  WindowFailure failure = WindowFailure::Refused;
  // NoDisplay: why, in a few words ("SDL found only its \"offscreen\" video driver");
  // Refused: the whole message ("cannot open the window: ...").
  std::string error;
};

// Starts SDL's video and opens the window; SDL stops again when the window is destroyed. An
// invisible video driver ("offscreen", "dummy") counts as no display unless SDL_VIDEODRIVER
// asks for it by name. One such window at a time.
SdlWindowOpening OpenSdlWindow(const WindowSettings& settings);

}  // namespace lagoon
