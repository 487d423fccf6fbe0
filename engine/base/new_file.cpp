// New files, whole or not at all, never through a symbolic link. Every step after opening the
// folder works relative to its descriptor, so swapping the folder for a link meanwhile does
// not send the file elsewhere.
#include "engine/base/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "engine/base/file_descriptor.h"
#include "engine/base/posix_files.h"

namespace lagoon {
namespace {

// Enough for every photo of one second; past it something else is wrong.
constexpr int kMaxCopies = 100000;
// Temporaries taken by another writer are skipped; this many in a row means something is wrong.
constexpr int kMaxTemporaryTries = 100;

std::string ErrnoText(int error) { return std::strerror(error); }

// "a/b/" names the folder b too; without the slash lstat sees a link instead of following it.
std::filesystem::path WithoutTrailingSlash(const std::filesystem::path& path) {
  if (!path.has_filename() && path.has_parent_path() && path.parent_path() != path) return path.parent_path();
  return path;
}

// Why the folder `dir` did not open, said of a file in it: what lstat sees, else `error`'s text.
std::string NotAFolderReason(const std::filesystem::path& dir, bool refuse_link, int error) {
  struct stat info {};
  if (refuse_link && ::lstat(dir.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    return "its folder is a symbolic link";
  }
  if (::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return "what should be its folder is not one";
  return ErrnoText(error);
}

// The folder's descriptor; with `refuse_link`, a symbolic link in the folder's own place fails.
int OpenFolder(const std::filesystem::path& folder, bool refuse_link, std::string& reason) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : WithoutTrailingSlash(folder);
  const int fd = OpenFolderDescriptor(dir, refuse_link ? LinkRule::kRefuse : LinkRule::kFollow);
  if (fd < 0) reason = NotAFolderReason(dir, refuse_link, errno);
  return fd;
}

// The kernel's no-replace rename: glibc has it from 2.28, Android from API 30; elsewhere only
// the fallbacks below.
#if (defined(__GLIBC__) && defined(RENAME_NOREPLACE)) || (defined(__ANDROID__) && __ANDROID_API__ >= 30)
#define LAGOON_HAVE_RENAMEAT2 1
#endif

std::atomic<NoReplaceRename> rename_method{NoReplaceRename::kBest};

// A hard link fails on a name already taken, whatever is there, so nothing is ever replaced;
// then the old name goes. A crash between the two leaves both names, never neither.
int LinkThenUnlink(int dir_fd, const char* from, const char* to) {
  if (::linkat(dir_fd, from, dir_fd, to, 0) != 0) return errno;
  ::unlinkat(dir_fd, from, 0);  // the file is at its new name whatever this says
  return 0;
}

// File systems without hard links (FAT on a memory card): checking first is the best they allow.
int CheckThenRename(int dir_fd, const char* from, const char* to) {
  struct stat info {};
  if (::fstatat(dir_fd, to, &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return EEXIST;
  return ::renameat(dir_fd, from, dir_fd, to) == 0 ? 0 : errno;
}

#if LAGOON_HAVE_RENAMEAT2
// What an old kernel or a file system says of the no-replace flag it does not know.
bool NoSuchFlag(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }
#endif

// What a file system says of hard links it does not have (the browser's in-memory one says
// EMLINK, which a new temporary's single link can mean nowhere else).
bool NoHardLinks(int error) {
  return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK;
}

int RenameNoReplaceAt(int dir_fd, const char* from, const char* to) {
  const NoReplaceRename method = rename_method.load();
  if (method == NoReplaceRename::kCheckThenRename) return CheckThenRename(dir_fd, from, to);
#if LAGOON_HAVE_RENAMEAT2
  if (method == NoReplaceRename::kBest) {
    if (::renameat2(dir_fd, from, dir_fd, to, RENAME_NOREPLACE) == 0) return 0;
    if (!NoSuchFlag(errno)) return errno;
  }
#endif
  const int linked = LinkThenUnlink(dir_fd, from, to);
  if (method == NoReplaceRename::kLinkThenUnlink || !NoHardLinks(linked)) return linked;
  return CheckThenRename(dir_fd, from, to);
}

Status WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return Fail(ErrnoText(errno));
    if (wrote == 0) return Fail(ErrnoText(ENOSPC));  // the disk took nothing more
    done += static_cast<size_t>(wrote);
  }
  return {};
}

// Writes a complete, flushed temporary in the folder named after `name`; gives its name.
Result<std::string> WriteTemporary(int dir_fd, const std::string& name, std::span<const uint8_t> bytes, mode_t mode) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < kMaxTemporaryTries; ++attempt) {
    // Hidden, so a file manager showing the folder meanwhile does not offer a half-written file.
    const std::string temporary =
        "." + name + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    const int fd = ::openat(dir_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Fail("cannot create it: " + ErrnoText(errno));
    Status written = WriteAll(fd, bytes);
    if (written && ::fsync(fd) != 0) written = Fail(ErrnoText(errno));
    if (::close(fd) != 0 && written) written = Fail(ErrnoText(errno));
    if (!written) {
      ::unlinkat(dir_fd, temporary.c_str(), 0);
      return Fail("cannot write: " + written.Error());
    }
    return temporary;
  }
  return Fail("cannot create it: no free temporary name beside it");
}

// How the finished temporary takes its name: 0, or an errno value (EEXIST tries the next name).
using Placing = std::function<int(int dir_fd, const char* temporary, const char* name)>;

// The shared work: the temporary, then `place` onto `names(1)`, `names(2)`... until one is
// free; the path written, or the failure naming the path. `refuse_linked_folder` where the
// folder was made to hold these files and a link in its place is someone else's doing.
Result<std::filesystem::path> WriteInFolder(const std::filesystem::path& folder,
                                            const std::function<std::string(int)>& names, int max_names,
                                            std::span<const uint8_t> bytes, mode_t mode, const Placing& place,
                                            bool refuse_linked_folder) {
  const std::string first = names(1);
  std::string reason;
  const FileDescriptor dir(OpenFolder(folder, refuse_linked_folder, reason));
  if (dir.Get() < 0) return Fail((folder / first).string() + ": cannot write: " + reason);
  Result<std::string> temporary = WriteTemporary(dir.Get(), first, bytes, mode);
  if (!temporary) return Fail((folder / first).string() + ": " + temporary.Error());
  for (int copy = 1; copy <= max_names; ++copy) {
    const std::string name = copy == 1 ? first : names(copy);
    const int error = place(dir.Get(), temporary->c_str(), name.c_str());
    if (error == EEXIST && copy < max_names) continue;
    if (error != 0) {
      ::unlinkat(dir.Get(), temporary->c_str(), 0);
      if (error == EEXIST) return Fail((folder / name).string() + ": it exists already");
      return Fail((folder / name).string() + ": cannot write: " + ErrnoText(error));
    }
    ::fsync(dir.Get());  // the new name lasts through a power cut; not every file system can say
    return folder / name;
  }
  ::unlinkat(dir.Get(), temporary->c_str(), 0);
  return Fail((folder / first).string() + ": no free name for it");
}

// A name of a file within a folder, not a folder itself.
Status CheckFileName(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return Fail(path.string() + ": is not a file's name");
  return {};
}

}  // namespace

bool PathExists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

void UseNoReplaceRenameForTesting(NoReplaceRename method) { rename_method.store(method); }

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  return RenameNoReplaceAt(AT_FDCWD, from.c_str(), to.c_str());
}

Status MakeRealFolder(const std::filesystem::path& dir) {
  const std::filesystem::path folder = WithoutTrailingSlash(dir);
  struct stat info {};
  // A link is refused before anything is made through it.
  if (::lstat(folder.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) return Fail(folder.string() + ": it is a symbolic link, not a folder");
    if (!S_ISDIR(info.st_mode)) return Fail(folder.string() + ": it is not a folder");
    return {};
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Fail(folder.string() + ": " + error.message());
  if (::lstat(folder.c_str(), &info) != 0) return Fail(folder.string() + ": " + ErrnoText(errno));
  if (S_ISLNK(info.st_mode)) return Fail(folder.string() + ": it is a symbolic link, not a folder");
  if (!S_ISDIR(info.st_mode)) return Fail(folder.string() + ": it is not a folder");
  return {};
}

Status WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode) {
  if (Status named = CheckFileName(path); !named) return named;
  const std::string name = path.filename().string();
  Result<std::filesystem::path> written = WriteInFolder(
      path.parent_path(), [&](int) { return name; }, 1, bytes, mode, RenameNoReplaceAt, true);
  if (!written) return Fail(written.Error());
  return {};
}

Result<std::filesystem::path> WriteNewNumberedFile(const std::filesystem::path& folder, const std::string& stem,
                                                   const std::string& extension, std::span<const uint8_t> bytes,
                                                   mode_t mode) {
  if (Status named = CheckFileName(folder / (stem + extension)); !named) return Fail(named.Error());
  const auto names = [&](int copy) {
    return copy == 1 ? stem + extension : stem + "_" + std::to_string(copy) + extension;
  };
  return WriteInFolder(folder, names, kMaxCopies, bytes, mode, RenameNoReplaceAt, true);
}

Status ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode) {
  if (Status named = CheckFileName(path); !named) return named;
  const std::string name = path.filename().string();
  // A plain rename replaces a link at the name itself, never the file it points to.
  const Placing replace = [](int dir_fd, const char* temporary, const char* target) {
    return ::renameat(dir_fd, temporary, dir_fd, target) == 0 ? 0 : errno;
  };
  Result<std::filesystem::path> written =
      WriteInFolder(path.parent_path(), [&](int) { return name; }, 1, bytes, mode, replace, false);
  if (!written) return Fail(written.Error());
  return {};
}

}  // namespace lagoon
