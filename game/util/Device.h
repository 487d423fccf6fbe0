// Device: what the game may ask of the phone it runs on: the screen in density-independent
// pixels, the OS version, the private storage folders, and handing a file to another app.
// Static, stateless; the folders and sharing go through the platform's DeviceBridge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/platform_info.h"
#include "engine/base/result.h"
#include "engine/platform/device_bridge.h"

namespace lagoon {

struct Device {
  // 160 dots per inch is the density at which one density-independent pixel is one pixel;
  // not finite when the platform reports 0 dots per inch.
  static float ScreenWidthDp(const PlatformInfo& platform);
  static float ScreenHeightDp(const PlatformInfo& platform);
  static bool IsManufacturerAmazon() { return false; }
  static int32_t OSVersionMajor(const PlatformInfo& platform);
  static int32_t OSVersionMinor(const PlatformInfo& platform);
  static Result<std::string> persistentDataPath(DeviceBridge& bridge);
  static Result<std::string> temporaryCachePath(DeviceBridge& bridge);
  // Offers the file to other apps; nothing at all when no file is there. `delete_file` is
  // accepted and ignored: the file always stays.
  static Status ExportFile(DeviceBridge& bridge, const std::string& file_path, bool delete_file);
  static std::string ImportFile(std::string_view extension);
  static std::string LoadPhoto();
};

}  // namespace lagoon
