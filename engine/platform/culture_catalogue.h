// The culture catalogue: the locales the platform knows, with their English display names,
// and the specific culture (language and region) for a language. Backed by ICU.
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

// The specific culture for a language ("ja" gives "ja-JP": its most likely region); empty
// when the catalogue knows no region for it.
CultureInfo CreateSpecificCulture(std::string_view two_letter_language);

}  // namespace lagoon
