// SdlUrlOpener: the checked address to SDL_OpenURL.
#include "engine/backends/sdl/sdl_url_opener.h"

#include <SDL.h>

namespace lagoon {

Status SdlUrlOpener::Open(const std::string& url) {
  if (Status valid = CheckWebAddress(url); !valid) return valid;
  if (SDL_OpenURL(url.c_str()) != 0) return Fail("cannot open \"" + url + "\": " + SDL_GetError());
  return {};
}

}  // namespace lagoon
