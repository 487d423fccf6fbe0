// EmberExtension: small helpers shared across the game; here, the device language table,
// its conversions and the device's culture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/platform_info.h"
#include "engine/platform/culture_catalogue.h"

namespace lagoon {

enum class DeviceLanguage : int32_t {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

struct EmberExtension {
  static constexpr int32_t kLanguageCount = 43;
  // An unlisted code: no member of DeviceLanguage.
  static constexpr DeviceLanguage kNotListed = static_cast<DeviceLanguage>(-1);

  // Language codes, indexed by DeviceLanguage.
  static constexpr std::array<std::string_view, kLanguageCount> LanguageCodeList = {
      "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
      "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "nn", "pl", "pt", "ro",
      "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-CN", "zh-TW", "zz"};

  // The code at that position; "zz" outside the table.
  static std::string_view GetLanguageCode(DeviceLanguage language);
  // The position of the first code equal to `code` (exact, case-sensitive); kNotListed for
  // any other code.
  static DeviceLanguage GetSystemLanguage(std::string_view code);
  // The value's name as the table spells it ("ChineseSimplified"); "" outside the table.
  static std::string_view LanguageName(DeviceLanguage language);

  // The device's language, as the platform reports it.
  static DeviceLanguage DeviceLanguageOf(const PlatformInfo& device) { return GetSystemLanguage(device.language_code); }
  // The specific culture of the device's language: the first culture of the catalogue whose
  // English name is the language's name, made specific; empty when no culture has that name.
  static CultureInfo GetCurrentCultureInfo(const PlatformInfo& device) { return CultureOf(DeviceLanguageOf(device)); }
  static CultureInfo CultureOf(DeviceLanguage language);
};

}  // namespace lagoon
