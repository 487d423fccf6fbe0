// SdlOpenUrl: SDL_OpenURL with its error as a failure.
#include "engine/backends/sdl/sdl_open_url.h"

#include <SDL.h>

namespace lagoon {

Status SdlOpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) return Fail("cannot open " + url + ": " + SDL_GetError());
  return {};
}

}  // namespace lagoon
