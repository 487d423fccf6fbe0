// Finding the UI font: one file with both Latin and Japanese glyphs, looked up at run time
// so the game runs wherever one of the usual packaged fonts is installed.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace lagoon {

// Where the UI font is looked for, best first.
std::span<const std::filesystem::path> KnownUiFontPaths();

// The UI font: the file named by LAGOON_FONT when set, else the first known path that is a
// file. On failure returns nothing and `error` names every place looked at.
std::optional<std::filesystem::path> FindUiFont(std::string& error);

// The same search with the override (empty: none) and the candidates given.
std::optional<std::filesystem::path> FindUiFontIn(const std::string& override_path,
                                                  std::span<const std::filesystem::path> candidates,
                                                  std::string& error);

}  // namespace lagoon
