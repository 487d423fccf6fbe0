// New files, whole or not at all: written to a temporary beside the final name (created fresh,
// never through a symbolic link), flushed to disk, and only then renamed onto the name. A write
// that fails part-way (a full disk) removes the temporary and leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/result.h"

namespace lagoon {

// Whether anything (a dangling link included) is at `path`.
bool PathExists(const std::filesystem::path& path);
// Renames without ever replacing an existing file; 0 or an errno value.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// How RenameNoReplace and the writers below take a name without replacing what holds it.
// kBest is the kernel's no-replace rename where the system has one; where it has none (or the
// file system refuses the flag), a hard link to the new name and the old one removed; on a
// file system without hard links, a check that the name is free, then a plain rename. Tests
// pick one of the fallbacks to run it where the kernel's rename would always be taken.
enum class NoReplaceRename { kBest, kLinkThenUnlink, kCheckThenRename };
void UseNoReplaceRenameForTesting(NoReplaceRename method);

// Makes `dir` and any missing parents, then checks that `dir` itself is a real folder and not
// a symbolic link to one; the failure names the folder.
Status MakeRealFolder(const std::filesystem::path& dir);

// Writes `bytes` as a new file at `path`; fails (naming the path) when anything is there
// already, a link included, or when the folder holding it is a symbolic link.
Status WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode);

// The same in `folder` under the first free name of `stem + extension`, `stem + "_2" +
// extension`, `stem + "_3" + extension`...; gives the path written.
Result<std::filesystem::path> WriteNewNumberedFile(const std::filesystem::path& folder, const std::string& stem,
                                                   const std::string& extension, std::span<const uint8_t> bytes,
                                                   mode_t mode);

// Writes `bytes` at `path`, replacing what is there (a link itself, never the file it points
// to); a write that fails leaves the old file as it was. The folder may be a link.
Status ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode);

}  // namespace lagoon
