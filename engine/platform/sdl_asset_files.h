// The asset reader of the SDL builds: through SDL's I/O, so the same code reads a phone's
// package (a path relative to its assets) and a desktop's folder.
#pragma once

#include "engine/base/asset_files.h"

namespace lagoon {

// On a desktop the file is opened and checked as ReadRegularFile does (a pipe, a device or a
// folder fails at once) and handed to SDL; on Android SDL reads the path from the package.
// Either way the limit is checked against SDL's size and again while reading.
class SdlAssetFiles final : public AssetFiles {
 public:
  Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                    FileFault* fault = nullptr) override;
};

}  // namespace lagoon
