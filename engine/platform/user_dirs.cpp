// The user's own folders from the environment and user-dirs.dirs. The file is meant to be
// sourced by a shell, so its values are read as a shell reads double quotes; what a shell would
// expand further (other variables, commands) is not a folder we can name, and is skipped.
#include "engine/platform/user_dirs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/posix_files.h"
#include "engine/platform/home_folder.h"

namespace lagoon {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// `path` without the trailing slashes that make "/home/me/" differ from "/home/me".
std::string Trimmed(const std::filesystem::path& path) {
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The value of one `XDG_<name>_DIR="..."` line, home expanded; nullopt when the line is not one.
std::optional<std::string> ValueOfLine(std::string_view line, std::string_view key, std::string_view home) {
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (line.substr(at, key.size()) != key) return std::nullopt;
  at += key.size();
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  ++at;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at >= line.size() || line[at] != '"') return std::nullopt;
  ++at;

  std::string value;
  bool from_home = false;
  if (line.substr(at, 5) == "$HOME" && (at + 5 == line.size() || line[at + 5] == '/' || line[at + 5] == '"')) {
    if (home.empty() || home.front() != '/') return std::nullopt;
    value = home;
    from_home = true;
    at += 5;
  }
  bool closed = false;
  while (at < line.size()) {
    const char c = line[at++];
    if (c == '"') {
      closed = true;
      break;
    }
    // Inside double quotes a backslash keeps only these four characters from the shell.
    if (c == '\\' && at < line.size() &&
        (line[at] == '"' || line[at] == '\\' || line[at] == '$' || line[at] == '`')) {
      value += line[at++];
      continue;
    }
    if (c == '$' || c == '`') return std::nullopt;  // something a shell would expand
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;  // no folder has these
    value += c;
  }
  if (!closed) return std::nullopt;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at < line.size() && line[at] != '#') return std::nullopt;
  if (!from_home && (value.empty() || value.front() != '/')) return std::nullopt;
  return value;
}

// Up to `limit` bytes of a regular file, cut back to its last whole line when it is longer;
// empty for anything else (a folder, a pipe, a device, an unreadable or missing file).
std::string ReadTextHead(const std::filesystem::path& file, size_t limit) {
  // Non-blocking, so a named pipe in the file's place cannot stall the game.
  const int fd = OpenToRead(file);
  if (fd < 0) return {};
  std::string text;
  FileStatus status;
  if (StatusOf(fd, status) && status.kind == FileKind::kRegular) {
    text.resize(limit + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (got > limit) text.resize(text.rfind('\n', limit) == std::string::npos ? 0 : text.rfind('\n', limit));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::filesystem::path UserDirsFile(const char* config_home, const char* home) {
  if (config_home != nullptr && config_home[0] == '/') return std::filesystem::path(config_home) / "user-dirs.dirs";
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".config" / "user-dirs.dirs";
  return {};
}

std::filesystem::path UserDirFromText(std::string_view text, std::string_view name, std::string_view home) {
  const std::string key = "XDG_" + std::string(name) + "_DIR";
  std::optional<std::string> found;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (std::optional<std::string> value = ValueOfLine(text.substr(start, end - start), key, home)) found = value;
    start = end + 1;
  }
  if (!found) return {};
  const std::string folder = Trimmed(*found);
  // The home folder itself is how the desktop says "not set".
  if (!home.empty() && folder == Trimmed(std::string(home))) return {};
  return folder;
}

std::filesystem::path UserDir(std::string_view name) {
  if (!XdgApplies()) return {};
  const std::string variable = "XDG_" + std::string(name) + "_DIR";
  if (const char* exported = std::getenv(variable.c_str()); exported != nullptr && exported[0] == '/') {
    return exported;
  }
  // The same home as the save's: an absolute HOME, else the password database's.
  const std::optional<std::filesystem::path> home_folder = HomeFolder();
  const std::string home = home_folder ? home_folder->string() : std::string();
  const std::filesystem::path file = UserDirsFile(std::getenv("XDG_CONFIG_HOME"), home_folder ? home.c_str() : nullptr);
  if (file.empty()) return {};
  return UserDirFromText(ReadTextHead(file, kUserDirsReadLimit), name, home);
}

bool XdgApplies() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
  return true;
#else
  return false;
#endif
}

Result<std::filesystem::path> DataFolderFrom(const DataFolderFacts& facts) {
  if (facts.xdg_applies) {
    if (facts.xdg_data_home) return *facts.xdg_data_home / "lagoon";
    return Fail("no folder for the save: HOME is not an absolute path and XDG_DATA_HOME is unset");
  }
  if (facts.platform_folder) {
    if (std::optional<std::filesystem::path> folder = facts.platform_folder(); folder && !folder->empty()) {
      return *folder;
    }
  }
  return Fail("no folder for the save: the platform names no folder for the game's data");
}

Result<std::filesystem::path> DataFolder(
    const std::function<std::optional<std::filesystem::path>()>& platform_folder) {
  const bool xdg = XdgApplies();
  return DataFolderFrom({xdg, xdg ? XdgBaseFolder("XDG_DATA_HOME", ".local/share") : std::nullopt, platform_folder});
}

}  // namespace lagoon
