// The device's language and operating system, read from the environment.
#include "engine/platform/platform.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

namespace lagoon {

namespace {

// Reads the user's language from the environment and the system's description from uname.
// SystemLanguageCode takes the first variable that is set and not empty and hands its text to
// LanguageCodeOfLocale, which returns an empty string for text that names no language; that answer
// becomes "en". No state is kept, so each call reads the system afresh.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

std::string Upper(std::string_view text) {
  std::string out;
  for (char c : text) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

std::string LanguageCodeOfLocale(std::string_view locale) {
  // language[_-]region[.charset][@modifier]; only the first two parts matter here.
  size_t end = 0;
  while (end < locale.size() && IsLetter(locale[end])) ++end;
  const std::string language = Lower(locale.substr(0, end));
  if (language.size() < 2 || language.size() > 3) return {};  // "C", "POSIX", ...
  // The letters must end at a separator or at the end of the text, so "en1" is refused, not read
  // as "en".
  if (end < locale.size() && locale[end] != '_' && locale[end] != '-' && locale[end] != '.' && locale[end] != '@') {
    return {};
  }
  if (language == "zh" && end < locale.size() && (locale[end] == '_' || locale[end] == '-')) {
    size_t region_end = end + 1;
    while (region_end < locale.size() && IsLetter(locale[region_end])) ++region_end;
    // The region is the run of letters after the separator: "zh_tw.UTF-8" gives "zh-TW", while
    // "zh_HK" and "zh-Hant-TW" give plain "zh".
    const std::string region = Upper(locale.substr(end + 1, region_end - end - 1));
    if (region == "CN" || region == "TW") return language + "-" + region;
  }
  return language;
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

std::string SystemDescription() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

}  // namespace lagoon
