// PlatformInfo: what the game may ask of the device it runs on (language, operating
// system, screen). Plain data: the platform layer fills it, the scene hands it out.
#pragma once

#include <string>

#include "engine/base/vec.h"

namespace lagoon {

struct PlatformInfo {
  std::string language_code = "en";  // ISO 639-1, lower case: "ja", "en", ...
  std::string os_description;
  bool is_android = false;
  Vec2 screen_size{1080.0f, 2340.0f};  // pixels
  float dpi = 420.0f;
};

}  // namespace lagoon
