// A PNG read as RGBA bytes for the window tests' checkers: the decoded picture converted to
// one known layout, or nothing with the reason on standard error.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace lagoon::testing_support {

// The caller frees the surface; its pixels are RGBA32, rows `pitch` bytes apart.
inline SDL_Surface* LoadRgbaPicture(const char* file) {
  SDL_Surface* loaded = IMG_Load(file);
  if (loaded == nullptr) {
    std::fprintf(stderr, "cannot read \"%s\": %s\n", file, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) std::fprintf(stderr, "cannot convert \"%s\": %s\n", file, SDL_GetError());
  return rgba;
}

}  // namespace lagoon::testing_support
