// SdlDisplayDpi: SDL_GetDisplayDPI of display 0.
#include "engine/platform/sdl_display.h"

#include <SDL.h>

namespace lagoon {

float SdlDisplayDpi() {
  float diagonal = 0.0f;
  if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return 0.0f;
  return diagonal;
}

}  // namespace lagoon
