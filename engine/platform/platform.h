// Reading the device: its language and operating system (PlatformInfo carries them).
#pragma once

#include <string>
#include <string_view>

#include "engine/base/platform_info.h"

namespace lagoon {

class DeviceBridge;
class Log;

// The language code a locale names, as PlatformInfo carries it: the language in ICU's
// canonical form, lower case ("ja" for "ja_JP.UTF-8", "ja-JP" or "JA"; "he" for "iw_IL"),
// Norwegian in every form as "nn", and Chinese as "zh-TW" when written in traditional
// characters (zh_TW, zh_HK, zh-Hant-...), "zh-CN" for the mainland, "zh" otherwise. Empty
// for a locale that names no language ("C", "POSIX", "", or something else altogether).
std::string LanguageCodeOfLocale(std::string_view locale);

// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG: the first one set), as
// LanguageCodeOfLocale reads it; "en" when the locale says nothing useful.
std::string SystemLanguageCode();

// "Linux 6.1.0 x86_64" and the like.
std::string SystemDescription();

// What the OS-version readers are given: the device bridge's description (on a phone the
// kernel's uname would say nothing of the Android version), or SystemDescription() when
// there is no bridge, or when it cannot say (then a line in `log` says why).
std::string DeviceOsDescription(DeviceBridge* device, Log& log);

}  // namespace lagoon
