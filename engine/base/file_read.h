// Reading a whole file the game did not write itself (assets, scenes, scripts, fonts): only
// a regular file is read, never more than a stated limit, and every failure names the path.
// A named pipe or a device in its place cannot block the game, a huge file cannot exhaust it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/base/result.h"

namespace lagoon {

// Why ReadRegularFile gave no bytes, for callers that treat some cases as "no file".
enum class FileFault {
  kNone,        // read
  kMissing,     // nothing at the path (or a parent is not a folder)
  kFolder,      // "is a folder, not a file"
  kNotRegular,  // a pipe, device or socket: "not a regular file"
  kTooLarge,    // "larger than N bytes"
  kUnreadable,  // open or read failed otherwise (permissions, I/O)
};

// The whole file at `path` (symbolic links followed), at most `max_bytes` of it. Checks the
// open file itself, so nothing can be swapped in between a check and the read, and reads no
// more than the limit even from a file that grows. Each failure reads "PATH: reason"; `fault`,
// when given, says which it was.
Result<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                             FileFault* fault = nullptr);

// The same checks for a file read piece by piece where it is needed (a font): an open
// descriptor of it, which the caller closes, and its size then. The same failures.
struct OpenedFile {
  int fd = -1;
  std::uintmax_t size = 0;
};
Result<OpenedFile> OpenRegularFile(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                   FileFault* fault = nullptr);

}  // namespace lagoon
