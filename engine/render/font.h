// Finding the UI font: one file with both Latin and Japanese glyphs, looked up at run time
// so the game runs wherever one of the usual packaged fonts is installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/result.h"

namespace lagoon {

// The largest font file read: the packaged CJK fonts are a few to some 25 MB.
inline constexpr std::uintmax_t kMaxUiFontBytes = std::uintmax_t{64} << 20;

// Where the UI font is looked for, best first.
std::span<const std::filesystem::path> KnownUiFontPaths();

// The UI font: the file named by LAGOON_FONT when set, else the first known path that is a
// file. The failure names every place looked at.
Result<std::filesystem::path> FindUiFont();

// The same search with the override (empty: none) and the candidates given.
Result<std::filesystem::path> FindUiFontIn(const std::string& override_path,
                                           std::span<const std::filesystem::path> candidates);

}  // namespace lagoon
