// The save store's file system work, below SQLite: folders and the file made owner-only (never
// through a symbolic link), which file a path names, paths of side files, a bad file moved
// aside, file: addresses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/new_file.h"  // PathExists, RenameNoReplace
#include "engine/base/result.h"

namespace lagoon {

// Side files SQLite may keep next to the database; they travel with it when it is moved aside.
inline constexpr const char* kStoreSideSuffixes[] = {"-journal", "-wal", "-shm"};

inline constexpr const char* kStoreSymlinkReason =
    "it is a symbolic link, and a store outside the data folder is not used";

// Which file a path names: its device and inode.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The file at `path` itself (a link is not followed), or nothing when nothing is there.
std::optional<FileId> FileIdOf(const std::filesystem::path& path);
// The size of the file at `path` (a link is not followed), or 0 when nothing is there.
uint64_t FileSizeOf(const std::filesystem::path& path);

// Makes `dir` and any missing parents, owner-only, since preferences are private.
Status EnsureFolder(const std::filesystem::path& dir, int depth = 0);
// Creates the file owner-only (or checks the one there is a regular file, and makes it so).
Status EnsureFile(const std::filesystem::path& file);
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
// Moves the bad file (and its side files) to the first free "<file>.corrupt-N".
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file);
// `path` for a file: address, every byte but the plain ones written as %XX.
std::string UriPath(const std::filesystem::path& path);

}  // namespace lagoon
