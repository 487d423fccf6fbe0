// DeviceBridge: the device's storage folders, handing a file to another app, and what the
// operating system says it is. A backend: the desktop one answers from the data and cache
// folders, opens a file's folder and reads uname; the Android one asks the activity and
// android.os.Build through JNI (jni_device_bridge.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/result.h"

namespace lagoon {

class DeviceBridge {
 public:
  virtual ~DeviceBridge() = default;
  virtual Result<std::string> FilesDir() = 0;  // canonical path of the app's private files
  virtual Result<std::string> CacheDir() = 0;  // canonical path of the app's cache
  // Offers the file at `path` (which exists) to other apps as `mime_type`.
  virtual Status ShareFile(const std::string& path, std::string_view mime_type) = 0;
  // The operating system's description, in a form the OS-version readers (os_version.h)
  // take the version from.
  virtual Result<std::string> OsDescription() = 0;
};

// The share type for a file name, by its extension and ignoring case: ".png" image/png,
// ".jpg" image/jpg, ".jpeg" image/jpeg, anything else application/zip.
std::string_view MimeTypeForPath(std::string_view path);

// $XDG_CACHE_HOME/lagoon, or ~/.cache/lagoon; empty without a home folder.
std::filesystem::path DefaultCacheDir();

// The desktop: the game's data folder, the cache folder (both made when asked for), sharing
// by opening the folder that holds the file as a file:// address with `open_url`, and the
// system's uname as its description.
class DesktopDeviceBridge final : public DeviceBridge {
 public:
  using OpenUrl = std::function<Status(const std::string& url)>;
  DesktopDeviceBridge(std::filesystem::path data_dir, std::filesystem::path cache_dir, OpenUrl open_url)
      : data_dir_(std::move(data_dir)), cache_dir_(std::move(cache_dir)), open_url_(std::move(open_url)) {}

  Result<std::string> FilesDir() override;
  Result<std::string> CacheDir() override;
  Status ShareFile(const std::string& path, std::string_view mime_type) override;
  Result<std::string> OsDescription() override;

 private:
  std::filesystem::path data_dir_;
  std::filesystem::path cache_dir_;
  OpenUrl open_url_;
};

// "file://" and the absolute path, with every byte outside the unreserved set and "/"
// percent-encoded, so spaces and non-ASCII names survive any opener.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace lagoon
