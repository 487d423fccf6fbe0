// The platform's file calls, for POSIX systems (Linux, Android, the BSDs, macOS).
#include "engine/base/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lagoon {

namespace {

// O_NOFOLLOW covers the last component alone; links among the parent folders are still followed.
int LinkFlag(LinkRule links) { return links == LinkRule::kRefuse ? O_NOFOLLOW : 0; }

}  // namespace

int OpenToRead(const std::filesystem::path& path, LinkRule links) {
  int fd = -1;
  // Only an open interrupted by a signal is retried; other failures return at once with errno
  // intact.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | LinkFlag(links));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenFolderDescriptor(const std::filesystem::path& path, LinkRule links) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | LinkFlag(links));
}

int CreateNewFile(const std::filesystem::path& path, unsigned mode) {
  // O_EXCL makes the check and the creation one step; the umask may still clear bits of `mode`.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

bool StatusOf(int fd, FileStatus& status) {
  struct stat info {};
  // Asking the descriptor describes the file actually opened, even if its path was renamed since.
  if (::fstat(fd, &info) != 0) return false;
  status.kind = S_ISREG(info.st_mode) ? FileKind::kRegular : S_ISDIR(info.st_mode) ? FileKind::kFolder : FileKind::kOther;
  status.size = info.st_size < 0 ? 0 : static_cast<std::uintmax_t>(info.st_size);
  // Masks off the file type bits: 0100644 becomes 0644.
  status.mode = static_cast<unsigned>(info.st_mode & 07777);
  return true;
}

}  // namespace lagoon
