// A private folder for one fuzzer process, removed when the process ends: the harnesses
// that need real files write each input there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/scoped_temp_dir.h"

namespace lagoon::fuzz {

inline const std::filesystem::path& TempDir() {
  static const ScopedTempDir folder("lagoon-fuzz");
  return folder.Path();
}

// Photos a harness takes go to the private folder, never to the user's pictures.
inline void KeepPicturesInside() {
  static const bool set = setenv("XDG_PICTURES_DIR", (TempDir() / "pictures").c_str(), 1) == 0;
  (void)set;
}

// Writes `bytes` to `file` (its folder made first), replacing what was there.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lagoon::fuzz
