// SdlPrefPath: SDL_GetPrefPath, its string freed as SDL asks.
#include "engine/backends/sdl/sdl_pref_path.h"

#include <SDL2/SDL.h>

namespace lagoon {

std::optional<std::filesystem::path> SdlPrefPath() {
  // No organisation folder: the game's own name is folder enough.
  char* path = SDL_GetPrefPath("", "Lagoon");
  if (path == nullptr) return std::nullopt;
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace lagoon
