// ReadRegularFile: open without blocking, look at what was opened, then read within the limit.
// OpenRegularFile stops after the look.
#include "engine/base/file_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/file_descriptor.h"
#include "engine/base/posix_files.h"

namespace lagoon {

Result<OpenedFile> OpenRegularFile(const std::filesystem::path& path, std::uintmax_t max_bytes, FileFault* fault) {
  auto fail = [&](FileFault why, const std::string& reason) -> Result<OpenedFile> {
    if (fault != nullptr) *fault = why;
    return Fail(path.string() + ": " + reason);
  };
  if (fault != nullptr) *fault = FileFault::kNone;
  // Non-blocking: opening a named pipe with no writer would otherwise wait forever.
  const int fd = OpenToRead(path);
  if (fd < 0) {
    const int error = errno;
    const FileFault why = error == ENOENT || error == ENOTDIR ? FileFault::kMissing : FileFault::kUnreadable;
    return fail(why, std::string("cannot open: ") + std::strerror(error));
  }
  FileDescriptor file(fd);
  FileStatus status;
  if (!StatusOf(file.Get(), status)) {
    return fail(FileFault::kUnreadable, std::string("cannot open: ") + std::strerror(errno));
  }
  if (status.kind == FileKind::kFolder) return fail(FileFault::kFolder, "is a folder, not a file");
  if (status.kind != FileKind::kRegular) return fail(FileFault::kNotRegular, "not a regular file");
  if (status.size > max_bytes) {
    return fail(FileFault::kTooLarge, "larger than " + std::to_string(max_bytes) + " bytes");
  }
  return OpenedFile{file.Release(), status.size};
}

Result<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                             FileFault* fault) {
  auto fail = [&](FileFault why, const std::string& reason) -> Result<std::vector<uint8_t>> {
    if (fault != nullptr) *fault = why;
    return Fail(path.string() + ": " + reason);
  };
  Result<OpenedFile> opened = OpenRegularFile(path, max_bytes, fault);
  if (!opened) return Fail(opened.Error());
  const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
  const FileDescriptor file(opened->fd);
  const auto size = opened->size;

  std::vector<uint8_t> bytes;
  // The size may be stale (the file may grow or shrink while it is read): it only sizes the
  // first reservation, and the loop stops one byte past the limit.
  bytes.reserve(static_cast<size_t>(std::min<std::uintmax_t>(size, max_bytes)));
  uint8_t chunk[64 * 1024];
  for (;;) {
    const std::uintmax_t left = max_bytes - bytes.size();  // never negative: past the limit fails below
    const size_t want = left >= sizeof chunk ? sizeof chunk : static_cast<size_t>(left) + 1;
    const ssize_t got = ::read(file.Get(), chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(FileFault::kUnreadable, std::string("cannot read: ") + std::strerror(errno));
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > max_bytes) return fail(FileFault::kTooLarge, too_large);
  }
  return bytes;
}

}  // namespace lagoon
