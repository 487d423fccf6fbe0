// The home folder from the environment or the password database, and XDG base folders.
#include "engine/platform/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace lagoon {

namespace {

// Looks for a folder in the environment first and the password database last, taking a path only
// when it starts with a slash. An unset, empty or relative value moves the search on.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::optional<std::filesystem::path> PasswordHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no figure.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry still returns 0, with `found` null.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  if (!Absolute(found->pw_dir)) return std::nullopt;
  // pw_dir points into `buffer`, so the path must copy it before returning.
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (Absolute(home)) return std::filesystem::path(home);
  return PasswordHome();
}

std::optional<std::filesystem::path> XdgBaseFolder(const char* variable, const char* under_home) {
  const char* value = std::getenv(variable);
  if (Absolute(value)) return std::filesystem::path(value);
  const std::optional<std::filesystem::path> home = HomeFolder();
  if (!home) return std::nullopt;
  return *home / under_home;
}

}  // namespace lagoon
