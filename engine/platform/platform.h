// What the game may ask of the device it runs on: language, operating system, screen.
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

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG), e.g. "ja" for
// "ja_JP.UTF-8"; "en" when the locale says nothing useful ("C", "POSIX", unset).
std::string SystemLanguageCode();

// "Linux 6.1.0 x86_64" and the like.
std::string SystemDescription();

}  // namespace lagoon
