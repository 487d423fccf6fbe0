// The desktop's device bridge, the share MIME table and file:// addresses.
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/platform/device_bridge.h"
#include "engine/platform/home_folder.h"
#include "engine/platform/platform.h"

namespace lagoon {

namespace {

// Resolves a folder to its canonical path, creating it first because std::filesystem::canonical
// fails on a path that does not exist. An existing folder is no error for create_directories, so
// repeated calls give the same answer.
Result<std::string> CanonicalFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Fail(folder.string() + ": cannot make the folder: " + error.message());
  const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  if (error) return Fail(folder.string() + ": " + error.message());
  return canonical.string();
}

}  // namespace

std::string_view MimeTypeForPath(std::string_view path) {
  // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is the
  // name. Cutting the folders off first keeps a dot in one of them from counting: "a.png/b" has no
  // extension and falls through to the zip type.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  std::string extension;
  if (dot != std::string_view::npos) {
    for (const char c : name.substr(dot)) extension.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (extension == ".png") return "image/png";
  if (extension == ".jpg") return "image/jpg";  // what receiving apps of the time expected
  if (extension == ".jpeg") return "image/jpeg";
  return "application/zip";
}

std::filesystem::path DefaultCacheDir() {
  const std::optional<std::filesystem::path> cache = XdgBaseFolder("XDG_CACHE_HOME", ".cache");
  // The empty path is the signal for no base folder; CacheDir checks for an empty path before it
  // tries to create anything.
  return cache ? *cache / "lagoon" : std::filesystem::path();
}

std::string FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : std::filesystem::absolute(path).string()) {
    // Unsigned, so that bytes above 0x7F shift to an index from 0 to 15 rather than a negative
    // one.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url.push_back(c);
    } else {
      // A space (0x20) becomes "%20"; a UTF-8 "é", two bytes, becomes "%C3%A9".
      url.push_back('%');
      url.push_back(kHex[byte >> 4]);
      url.push_back(kHex[byte & 0x0F]);
    }
  }
  return url;
}

Result<std::string> DesktopDeviceBridge::FilesDir() { return CanonicalFolder(data_dir_); }

Result<std::string> DesktopDeviceBridge::CacheDir() {
  if (cache_dir_.empty()) return Fail("no cache folder: HOME is not an absolute path and XDG_CACHE_HOME is unset");
  return CanonicalFolder(cache_dir_);
}

Status DesktopDeviceBridge::ShareFile(const std::string& path, std::string_view) {
  // A desktop has no share sheet: the folder opens in the file manager, the file in view.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
  if (error) return Fail(path + ": " + error.message());
  // Calling an empty std::function would throw, so a missing opener is reported as a failed
  // Status.
  if (!open_url_) return Fail(path + ": nothing here can open a folder");
  return open_url_(FileUrl(folder));
}

Result<std::string> DesktopDeviceBridge::OsDescription() { return SystemDescription(); }

}  // namespace lagoon
