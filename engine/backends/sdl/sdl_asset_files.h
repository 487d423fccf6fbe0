// The asset reader of the SDL builds: through SDL's I/O, so the same code reads a phone's
// package (a path relative to its assets) and a desktop's folder.
#pragma once

#include "engine/base/asset_files.h"

struct SDL_RWops;

namespace lagoon {

// On a desktop the file is opened and checked as ReadRegularFile does (a pipe, a device or a
// folder fails at once) and handed to SDL; on Android SDL reads the path from the package.
// Either way the limit is checked against SDL's size and again while reading.
class SdlAssetFiles final : public AssetFiles {
 public:
  Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                    FileFault* fault = nullptr) override;
};

// The whole of an open stream, closed after, with Read's failures for `path`: larger than
// `max_bytes` by SDL's size or, when that is unknown or wrong, by what is read.
Result<std::vector<uint8_t>> ReadAssetStream(SDL_RWops* stream, const std::filesystem::path& path,
                                             std::uintmax_t max_bytes, FileFault* fault = nullptr);

}  // namespace lagoon
