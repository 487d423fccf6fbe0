// The culture catalogue: the locales the platform knows, with their English display names,
// a locale's canonical form, and the specific culture (language and region) for a language.
// Backed by ICU.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lagoon {

struct CultureInfo {
  std::string name;                          // "ja-JP" (specific) or "ja" (neutral); "" for none
  std::string english_name;                  // "Japanese (Japan)", "Japanese"
  std::string two_letter_iso_language_name;  // "ja"
  bool Empty() const { return name.empty(); }
};

// Every culture, neutral and specific, in the catalogue's order.
std::vector<CultureInfo> AllCultures();

// A locale identifier ("zh-Hant-TW", "iw_IL", "nb_NO") in ICU's canonical form: old codes
// replaced ("iw" is "he", "in" is "id"), the language in lower case, the script its likely
// one when none is given ("zh_HK" is written in "Hant").
struct CanonicalLocale {
  std::string language;  // "he"; "" when ICU cannot read the identifier
  std::string script;    // "Hant", likely or given; "" when ICU knows none
  std::string region;    // "TW", as given; "" when none is given
};
CanonicalLocale CanonicalLocaleOf(std::string_view locale_id);

// The specific culture for a language ("ja" gives "ja-JP": its most likely region); empty
// when the catalogue knows no region for it.
CultureInfo CreateSpecificCulture(std::string_view two_letter_language);

}  // namespace lagoon
