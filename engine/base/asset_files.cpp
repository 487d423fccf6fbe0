// The asset reader in use, and the POSIX one behind it by default.
#include "engine/base/asset_files.h"

#include <atomic>

namespace lagoon {

namespace {

PosixAssetFiles& DefaultReader() {
  static PosixAssetFiles reader;
  return reader;
}

// Atomic: worker threads may read assets while the platform's start is long over.
std::atomic<AssetFiles*> installed{nullptr};

}  // namespace

Result<std::vector<uint8_t>> PosixAssetFiles::Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                                   FileFault* fault) {
  return ReadRegularFile(path, max_bytes, fault);
}

AssetFiles& Assets() {
  AssetFiles* files = installed.load();
  return files != nullptr ? *files : DefaultReader();
}

ScopedAssetFiles::ScopedAssetFiles(AssetFiles& files) : before_(installed.exchange(&files)) {}

ScopedAssetFiles::~ScopedAssetFiles() { installed.store(before_); }

}  // namespace lagoon
