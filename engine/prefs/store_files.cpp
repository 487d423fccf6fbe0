// The save store's file system work: its folder and file made owner-only, never through a
// symbolic link, which file a path names, and a bad file moved aside with its side files.
#include "engine/prefs/store_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/posix_files.h"

namespace lagoon {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

// Makes `dir` and any missing parents, owner-only, since preferences are private.
Status EnsureFolder(const std::filesystem::path& dir, int depth) {
  if (dir.empty()) return {};
  struct stat info {};
  if (::stat(dir.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return {};
    return Fail("cannot create folder " + dir.string() + ": it exists and is not a folder");
  }
  if (errno != ENOENT) {
    return Fail("cannot use folder " + dir.string() + ": " + ErrnoText(errno));
  }
  const std::filesystem::path parent = dir.parent_path();
  if (depth < 256 && !parent.empty() && parent != dir) {
    if (Status up = EnsureFolder(parent, depth + 1); !up) return up;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return Fail("cannot create folder " + dir.string() + ": " + ErrnoText(errno));
  }
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Fail("cannot create folder " + dir.string() + ": it is not a folder");
  }
  return {};
}

// Creates the file owner-only before SQLite sees it, so its journals inherit that mode too.
// Never follows a symbolic link: the mode of a file outside the data folder is not ours to set.
Status EnsureFile(const std::filesystem::path& file) {
  int fd = CreateNewFile(file, 0600);
  if (fd < 0 && errno != EEXIST) {
    return Fail("cannot create it: " + ErrnoText(errno));
  }
  if (fd < 0) {
    // Non-blocking, so a named pipe in its place cannot stall the launch.
    fd = OpenToRead(file, LinkRule::kRefuse);
    if (fd < 0 && errno == ELOOP) return Fail(kStoreSymlinkReason);
    if (fd < 0) return Fail(ErrnoText(errno));
  }
  FileStatus status;
  Status result;
  if (!StatusOf(fd, status)) {
    result = Fail(ErrnoText(errno));
  } else if (status.kind != FileKind::kRegular) {
    result = Fail("it is not a regular file");
  } else if (status.mode != 0600) {
    ::fchmod(fd, 0600);  // a strict umask must not leave it unwritable
  }
  ::close(fd);
  return result;
}

std::optional<FileId> FileIdOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

uint64_t FileSizeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<uint64_t>(info.st_size);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// Moves the bad file (and its side files) to the first free "<file>.corrupt-N".
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  for (int n = 1; n <= 100000; ++n) {
    const std::filesystem::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = PathExists(target);
    for (const char* suffix : kStoreSideSuffixes) taken = taken || PathExists(WithSuffix(target, suffix));
    if (taken) continue;
    const int rc = RenameNoReplace(file, target);
    if (rc == EEXIST) continue;
    if (rc != 0) return Fail(ErrnoText(rc));
    for (const char* suffix : kStoreSideSuffixes) {
      const std::filesystem::path side = WithSuffix(file, suffix);
      if (!PathExists(side)) continue;
      // A stale journal must never meet the fresh file, so drop what cannot be moved.
      if (RenameNoReplace(side, WithSuffix(target, suffix)) != 0) ::unlink(side.c_str());
    }
    return target;
  }
  return Fail("no free name to move it to");
}

// `path` for a file: address, every byte but the plain ones written as %XX.
std::string UriPath(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace lagoon
