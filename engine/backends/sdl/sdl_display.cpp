// SdlDisplayDpi: SDL_GetDisplayDPI of display 0; SdlUsableAreas: SDL_GetDisplayUsableBounds of each.
#include "engine/backends/sdl/sdl_display.h"

#include <SDL.h>

namespace lagoon {

// Asks SDL for the first display's density and for the displays' usable areas, with 0 standing for
// an unknown density.
float SdlDisplayDpi() {
  float diagonal = 0.0f;
  if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return 0.0f;
  return diagonal;
}

std::vector<WindowRect> SdlUsableAreas() {
  std::vector<WindowRect> areas;
  const int count = SDL_GetNumVideoDisplays();
  // A failed count is negative, so the loop is skipped and the list is empty.
  for (int i = 0; i < count; ++i) {
    SDL_Rect rect{};
    // Skipped displays leave no gap, so positions in the result can differ from SDL's indices.
    if (SDL_GetDisplayUsableBounds(i, &rect) != 0 || rect.w < 1 || rect.h < 1) continue;
    areas.push_back(WindowRect{rect.x, rect.y, rect.w, rect.h});
  }
  return areas;
}

}  // namespace lagoon
