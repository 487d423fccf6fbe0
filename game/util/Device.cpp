// Device: the density-independent screen, OS version, folders and file export.
#include "game/util/Device.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/os_version.h"

namespace lagoon {

namespace {

// Answers questions about the phone from the PlatformInfo or DeviceBridge the caller passes in,
// keeping nothing between calls. Screen sizes are scaled by density, while folders and sharing are
// forwarded to the bridge with its result returned as is.
constexpr float kBaselineDpi = 160.0f;

}  // namespace

// For example, 1080 pixels at 480 dots per inch give 160 / 480 * 1080 = 360.
float Device::ScreenWidthDp(const PlatformInfo& platform) { return kBaselineDpi / platform.dpi * platform.screen_size.x; }

float Device::ScreenHeightDp(const PlatformInfo& platform) {
  return kBaselineDpi / platform.dpi * platform.screen_size.y;
}

int32_t Device::OSVersionMajor(const PlatformInfo& platform) { return OsVersionMajor(platform.os_description); }

int32_t Device::OSVersionMinor(const PlatformInfo& platform) { return OsVersionMinor(platform.os_description); }

Result<std::string> Device::persistentDataPath(DeviceBridge& bridge) { return bridge.FilesDir(); }

Result<std::string> Device::temporaryCachePath(DeviceBridge& bridge) { return bridge.CacheDir(); }

Status Device::ExportFile(DeviceBridge& bridge, const std::string& file_path, bool /*delete_file*/) {
  std::error_code error;
  // With the error_code overload a failed lookup returns false instead of throwing, so a path that
  // cannot be examined is treated like a missing file.
  if (!std::filesystem::exists(file_path, error)) return {};
  return bridge.ShareFile(file_path, MimeTypeForPath(file_path));
}

std::string Device::ImportFile(std::string_view) { return {}; }

std::string Device::LoadPhoto() { return {}; }

}  // namespace lagoon
