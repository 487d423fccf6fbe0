// Where the game's own files (scenes and their templates, images, sounds, sprites) are read
// from: a folder on the desktop, the package on a phone. Everything that reads an asset asks
// Assets(); the files a player gives (scripts, the save) stay on ReadRegularFile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/base/file_read.h"
#include "engine/base/result.h"

namespace lagoon {

class AssetFiles {
 public:
  virtual ~AssetFiles() = default;
  // The whole file at `path`, at most `max_bytes` of it, with ReadRegularFile's guarantees
  // and failures ("PATH: reason", `fault` when given).
  virtual Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                            FileFault* fault = nullptr) = 0;
};

// Reads the files themselves, through ReadRegularFile: the headless runs and the tools.
class PosixAssetFiles final : public AssetFiles {
 public:
  Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                    FileFault* fault = nullptr) override;
};

// The reader in use: the POSIX one until a platform installs another.
AssetFiles& Assets();

// Installs `files` as the reader for this object's life, then puts the one before back. The
// platform's start does this once, before anything is read.
class ScopedAssetFiles {
 public:
  explicit ScopedAssetFiles(AssetFiles& files);
  ~ScopedAssetFiles();
  ScopedAssetFiles(const ScopedAssetFiles&) = delete;
  ScopedAssetFiles& operator=(const ScopedAssetFiles&) = delete;

 private:
  AssetFiles* before_;
};

}  // namespace lagoon
