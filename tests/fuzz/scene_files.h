// The scene files a scene harness writes: the input is up to four files, split at lines
// "@@@@", written where the game keeps its scene (main.json and the three it includes).
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "tests/fuzz/fuzz_temp_dir.h"

namespace lagoon::fuzz {

// Fixed names, so an input can never write outside the folder; main.json is the one loaded
// and the game's own scene includes the other three.
inline constexpr std::array<std::string_view, 4> kSceneFiles = {
    "scenes/main.json", "scenes/main/dolphin.json", "scenes/main/water.json", "scenes/main/ui.json"};
inline constexpr std::string_view kSceneSeparator = "\n@@@@\n";

// Writes the parts of `input` under `assets`; files past the last part are removed.
inline void WriteSceneFiles(const std::filesystem::path& assets, std::string_view input) {
  std::string_view rest = input;
  bool more = true;
  for (std::string_view name : kSceneFiles) {
    const std::filesystem::path file = assets / name;
    if (!more) {
      // Fewer parts than files: the rest are missing, as a broken install would have it.
      std::error_code ec;
      std::filesystem::remove(file, ec);
      continue;
    }
    const size_t cut = rest.find(kSceneSeparator);
    WriteFile(file, rest.substr(0, cut));
    more = cut != std::string_view::npos;
    if (more) rest = rest.substr(cut + kSceneSeparator.size());
  }
}

}  // namespace lagoon::fuzz
