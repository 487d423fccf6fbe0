// The few calls by path the engine makes to the operating system's files: opening for a
// read, a folder or a new file, and looking at what was opened. A port to a system without
// POSIX files replaces posix_files.cpp alone.
#pragma once

#include <cstdint>
#include <filesystem>

namespace lagoon {

// Whether a symbolic link in the path's own place is followed or refused (ELOOP).
enum class LinkRule { kFollow, kRefuse };

// Each open gives the descriptor, or -1 with errno set. Descriptors are closed across exec.

// Read-only, never blocking (a named pipe with no writer would wait for ever), never taking a
// terminal as the game's own.
int OpenToRead(const std::filesystem::path& path, LinkRule links = LinkRule::kFollow);
// A folder, for the *at calls relative to it; anything else fails with ENOTDIR.
int OpenFolderDescriptor(const std::filesystem::path& path, LinkRule links);
// A new file for writing with `mode`; EEXIST when anything (a link too) is already there.
int CreateNewFile(const std::filesystem::path& path, unsigned mode);

enum class FileKind { kRegular, kFolder, kOther };

// What an open descriptor is: its kind, its size and its permission bits.
struct FileStatus {
  FileKind kind = FileKind::kOther;
  std::uintmax_t size = 0;
  unsigned mode = 0;  // the low twelve bits: 0600 and the like
};
// False with errno set when the system cannot say.
bool StatusOf(int fd, FileStatus& status);

}  // namespace lagoon
