// A private folder for one fuzzer process, removed when the process ends: the harnesses
// that need real files write each input there.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lagoon::fuzz {

inline const std::filesystem::path& TempDir() {
  struct Folder {
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "lagoon-fuzz-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
      }
      path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

// Writes `bytes` to `file` (its folder made first), replacing what was there.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lagoon::fuzz
