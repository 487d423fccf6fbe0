// EmberExtension's language facilities: the code table's conversions and the culture lookup.
#include "game/util/EmberExtension.h"

namespace lagoon {

namespace {

// Translates between language values, codes and names by position, then uses the name to find a
// culture. This table, LanguageCodeList and the DeviceLanguage enum must keep the same order,
// since a value's number is the index into both tables.
constexpr std::array<std::string_view, EmberExtension::kLanguageCount> kLanguageNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
    "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
    "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian",
    "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
    "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

// Rejects kNotListed, whose value is -1, before a cast to size_t could turn it into a huge index.
bool InTable(DeviceLanguage language) {
  const auto value = static_cast<int32_t>(language);
  return value >= 0 && value < EmberExtension::kLanguageCount;
}

}  // namespace

std::string_view EmberExtension::GetLanguageCode(DeviceLanguage language) {
  // Unknown has the same code in the table, so a caller cannot tell the two cases apart by the
  // result.
  if (!InTable(language)) return "zz";
  return LanguageCodeList[static_cast<size_t>(language)];
}

DeviceLanguage EmberExtension::GetSystemLanguage(std::string_view code) {
  for (size_t i = 0; i < LanguageCodeList.size(); ++i) {
    // The position is the enum value: "ja" is found at index 22, which is Japanese.
    if (LanguageCodeList[i] == code) return static_cast<DeviceLanguage>(i);
  }
  return kNotListed;
}

std::string_view EmberExtension::LanguageName(DeviceLanguage language) {
  if (!InTable(language)) return {};
  return kLanguageNames[static_cast<size_t>(language)];
}

CultureInfo EmberExtension::CultureOf(DeviceLanguage language) {
  const std::string_view name = LanguageName(language);
  // Stops here for a value outside the table, so an empty name is never compared with the
  // catalogue.
  if (name.empty()) return {};
  for (const CultureInfo& culture : AllCultures()) {
    if (culture.english_name == name) return CreateSpecificCulture(culture.two_letter_iso_language_name);
  }
  return {};
}

}  // namespace lagoon
