// EmberExtension: small helpers shared across the game: the device language table here, the
// screen getters (EmberScreen) and the scene helpers (EmberScene) in their own files.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/util/EmberScene.h"
#include "game/util/EmberScreen.h"

namespace lagoon {

enum class DeviceLanguage : int32_t {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

struct EmberExtension : EmberScreen, EmberScene {
  // Language codes, indexed by DeviceLanguage.
  static constexpr std::array<std::string_view, 43> LanguageCodeList = {
      "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
      "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "nn", "pl", "pt", "ro",
      "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-CN", "zh-TW", "zz"};

  // The device language for a code the platform reports; Unknown when it is not listed.
  static DeviceLanguage LanguageFromCode(std::string_view code) {
    for (size_t i = 0; i < LanguageCodeList.size(); ++i) {
      if (LanguageCodeList[i] == code) return static_cast<DeviceLanguage>(i);
    }
    return DeviceLanguage::Unknown;
  }
};

}  // namespace lagoon
