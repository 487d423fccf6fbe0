// Asking the system's font configuration (fontconfig) for a font file by family and style:
// the desktop's way to find the UI faces where they are installed, wherever that is.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lagoon {

// The file of an installed font of exactly that family and style (fontconfig compares both
// ignoring case and blanks), or nothing: never a substitute the configuration would offer in
// its place. Reads the configuration afresh each call, so FONTCONFIG_FILE is honoured.
std::optional<std::filesystem::path> FontconfigFile(std::string_view family, std::string_view style);

}  // namespace lagoon
