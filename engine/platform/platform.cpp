// The device's language and operating system, read from the environment.
#include "engine/platform/platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/platform/culture_catalogue.h"
#include "engine/platform/device_bridge.h"

namespace lagoon {

namespace {

// Reads the user's language from the environment and the system's description from uname.
// SystemLanguageCode takes the first variable that is set and not empty and hands its text to
// LanguageCodeOfLocale, which returns an empty string for text that names no language; that answer
// becomes "en". No state is kept, so each call reads the system afresh.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string LanguageCodeOfLocale(std::string_view locale) {
  // language[_-]script[_-]region[.charset][@modifier]; the charset and modifier do not matter.
  size_t end = 0;
  while (end < locale.size() && IsLetter(locale[end])) ++end;
  if (end < 2 || end > 3) return {};  // "C", "POSIX", ...
  if (end < locale.size() && locale[end] != '_' && locale[end] != '-' && locale[end] != '.' && locale[end] != '@') {
    return {};
  }
  std::string id(locale.substr(0, locale.find_first_of(".@")));
  std::replace(id.begin(), id.end(), '-', '_');
  // The canonical form reads the old codes a system may still report ("iw", "in") as today's.
  const CanonicalLocale canonical = CanonicalLocaleOf(id);
  const std::string& language = canonical.language;
  // Bokmal, Nynorsk and plain Norwegian are the one Norwegian the language table knows.
  if (language == "nb" || language == "no" || language == "nn") return "nn";
  if (language == "zh") {
    // Traditional characters by script, given or likely ("zh_HK" and "zh-Hant-TW" alike).
    if (canonical.script == "Hant") return "zh-TW";
    if (canonical.region == "CN") return "zh-CN";
  }
  return language;  // "" for a locale that names no language ("und")
}

std::string SystemLanguageCode() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string code = LanguageCodeOfLocale(value);
    // The first variable with text decides even when it names no language: LC_ALL=C gives "en"
    // whatever LANG says.
    return code.empty() ? "en" : code;
  }
  return "en";
}

std::string DeviceOsDescription(DeviceBridge* device, Log& log) {
  if (device == nullptr) return SystemDescription();
  Result<std::string> description = device->OsDescription();
  if (description) return *description;
  // The kernel's version then stands in: a wrong number on a phone, but the game runs on.
  log.Write("device: no operating-system description (" + description.Error() + "); using the system's uname");
  return SystemDescription();
}

}  // namespace lagoon
