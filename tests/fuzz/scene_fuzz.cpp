// Fuzzes the scene loader through its includes: the input is up to four scene files, split at
// lines "@@@@", written where the game keeps its scene and loaded as the game loads it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/session.h"
#include "tests/fuzz/fuzz_temp_dir.h"

namespace {

// Fixed names, so an input can never write outside the folder; main.json is the one loaded
// and the game's own scene includes the other three.
constexpr std::array<std::string_view, 4> kFiles = {"scenes/main.json", "scenes/main/dolphin.json",
                                                    "scenes/main/water.json", "scenes/main/ui.json"};
constexpr std::string_view kSeparator = "\n@@@@\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path assets = lagoon::fuzz::TempDir() / "assets";
  for (std::string_view name : kFiles) {
    const std::filesystem::path file = assets / name;
    if (rest.data() == nullptr) {
      // Fewer parts than files: the rest are missing, as a broken install would have it.
      std::error_code ec;
      std::filesystem::remove(file, ec);
      continue;
    }
    const size_t cut = rest.find(kSeparator);
    lagoon::fuzz::WriteFile(file, rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());
  }

  // A fresh store each time, so one input always runs the same way.
  std::error_code ec;
  std::filesystem::remove_all(lagoon::fuzz::TempDir() / "data", ec);
  lagoon::SessionOptions options;
  options.assets_dir = assets;
  options.data_dir = lagoon::fuzz::TempDir() / "data";
  options.clock = lagoon::LocalDateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  options.language_code = "en";
  auto session = lagoon::Session::Create(options);
  // A refused scene names the file it came from.
  if (!session && session.Error().find(".json") == std::string::npos) std::abort();
  return 0;
}
