// Reading the device: its language and operating system (PlatformInfo carries them).
#pragma once

#include <string>

#include "engine/base/platform_info.h"

namespace lagoon {

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG), e.g. "ja" for
// "ja_JP.UTF-8"; "en" when the locale says nothing useful ("C", "POSIX", unset).
std::string SystemLanguageCode();

// "Linux 6.1.0 x86_64" and the like.
std::string SystemDescription();

}  // namespace lagoon
