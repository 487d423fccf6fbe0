// Where the game's own files (scenes and their templates, images, sounds, sprites, the shipped
// fonts) are read from: a folder on the desktop, the package on a phone. Everything that reads
// an asset asks Assets(); the files a player gives (scripts, the save) stay on ReadRegularFile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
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
  // Whether `path` is a file Read would open (a folder, a pipe or nothing is not).
  virtual bool Has(const std::filesystem::path& path) = 0;
  // The names of the files directly in `folder`, sorted; none when there is no such folder.
  virtual Result<std::vector<std::string>> List(const std::filesystem::path& folder) = 0;
};

// Reads the files themselves, through ReadRegularFile: the headless runs and the tools.
class PosixAssetFiles final : public AssetFiles {
 public:
  Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                    FileFault* fault = nullptr) override;
  bool Has(const std::filesystem::path& path) override;
  Result<std::vector<std::string>> List(const std::filesystem::path& folder) override;
};

// A package has no folders to look into, so each folder whose files are listed carries this
// file: one name a line, kept equal to the folder by a test.
inline constexpr const char* kFolderIndexName = "index.txt";

// The names `folder`'s index gives, read through `files`, sorted; a missing index, or a line
// that is no plain file name, fails naming the index (and the line).
Result<std::vector<std::string>> ReadFolderIndex(AssetFiles& files, const std::filesystem::path& folder);

// The files in a folder of the file system, sorted, without its index: what List gives where
// there is one.
Result<std::vector<std::string>> ListFolderFiles(const std::filesystem::path& folder);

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
