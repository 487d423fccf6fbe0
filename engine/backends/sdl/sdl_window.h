// The real window: SDL2 with an OpenGL 3.3 core or ES 3.0 context, as its settings ask
// (current once it opens, vsync when the driver allows), mouse and touch as the first touch, PNG files through SDL2_image.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/window.h"

namespace lagoon {

enum class WindowFailure {
  NoDisplay,  // no display answers: the caller may go on without a window
  Refused,    // there is a display, but it gave no window or not the GL context asked for
};

struct SdlWindowOpening {
  std::unique_ptr<Window> window;  // set when it opened
  WindowFailure failure = WindowFailure::Refused;
  // NoDisplay: why, in a few words ("SDL found only its \"offscreen\" video driver");
  // Refused: the whole message ("cannot open the window: ...").
  std::string error;
  std::string context;  // the context's GL_VERSION, such as "OpenGL ES 3.2 Mesa 22.3.6"
};

// Starts SDL's video and opens the window; SDL stops again when the window is destroyed. An
// invisible video driver ("offscreen", "dummy") counts as no display unless SDL_VIDEODRIVER
// asks for it by name. One such window at a time.
SdlWindowOpening OpenSdlWindow(const WindowSettings& settings);

}  // namespace lagoon
