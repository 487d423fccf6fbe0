// The platform's own folder for the game's data, as SDL names it: the app's private storage
// on Android, Application Support on Apple's systems, %APPDATA% on Windows, the browser's
// stored folder. Where XDG applies the save does not ask for it.
#pragma once

#include <filesystem>
#include <optional>

namespace lagoon {

// SDL_GetPrefPath's folder for Lagoon (which SDL makes when it is missing); none when SDL
// cannot name one.
std::optional<std::filesystem::path> SdlPrefPath();

}  // namespace lagoon
