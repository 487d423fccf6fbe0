// The culture catalogue on ICU: its available locales, its canonical forms and its
// likely-subtags data.
#include "engine/platform/culture_catalogue.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace lagoon {

namespace {

// "ja_JP" as "ja-JP"; a script, when there is one, is not part of a culture's name here.
CultureInfo FromLocale(const icu::Locale& locale) {
  CultureInfo culture;
  culture.two_letter_iso_language_name = locale.getLanguage();
  culture.name = culture.two_letter_iso_language_name;
  if (const std::string country = locale.getCountry(); !country.empty()) culture.name += "-" + country;
  icu::UnicodeString display;
  icu::Locale base(locale.getLanguage(), locale.getCountry());
  base.getDisplayName(icu::Locale::getEnglish(), display);
  display.toUTF8String(culture.english_name);
  return culture;
}

}  // namespace

std::vector<CultureInfo> AllCultures() {
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  std::vector<CultureInfo> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (locales[i].getVariant()[0] != '\0') continue;  // not a culture of its own
    out.push_back(FromLocale(locales[i]));
  }
  return out;
}

CanonicalLocale CanonicalLocaleOf(std::string_view locale_id) {
  const icu::Locale locale = icu::Locale::createCanonical(std::string(locale_id).c_str());
  if (locale.isBogus()) return {};
  CanonicalLocale out{locale.getLanguage(), locale.getScript(), locale.getCountry()};
  if (out.script.empty()) {
    icu::Locale likely = locale;
    UErrorCode status = U_ZERO_ERROR;
    likely.addLikelySubtags(status);
    if (U_SUCCESS(status)) out.script = likely.getScript();
  }
  return out;
}

CultureInfo CreateSpecificCulture(std::string_view two_letter_language) {
  if (two_letter_language.empty()) return {};
  icu::Locale locale(std::string(two_letter_language).c_str());
  if (locale.isBogus()) return {};
  UErrorCode status = U_ZERO_ERROR;
  locale.addLikelySubtags(status);
  if (U_FAILURE(status) || locale.getCountry()[0] == '\0') return {};
  return FromLocale(locale);
}

}  // namespace lagoon
