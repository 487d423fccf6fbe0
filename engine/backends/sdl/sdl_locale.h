// The device's language as SDL reads the system's preferred locales.
#pragma once

#include <string>

namespace lagoon {

// The first preferred locale's language code, as LanguageCodeOfLocale reads it ("ja" for
// ja_JP); "" when the system names none.
std::string SdlPreferredLanguageCode();

}  // namespace lagoon
