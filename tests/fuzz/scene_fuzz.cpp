// Fuzzes the scene loader through its includes: the input is up to four scene files, split at
// lines "@@@@", written where the game keeps its scene and loaded as the game loads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/session.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_temp_dir.h"
#include "tests/fuzz/scene_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path assets = lagoon::fuzz::TempDir() / "assets";
  lagoon::fuzz::WriteSceneFiles(assets, std::string_view(reinterpret_cast<const char*>(data), size));

  auto session = lagoon::fuzz::FreshSession(assets);
  // A refused scene names the file it came from.
  if (!session && session.Error().find(".json") == std::string::npos) std::abort();
  return 0;
}
