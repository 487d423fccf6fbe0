// SdlPreferredLanguageCode: SDL_GetPreferredLocales, first entry.
#include "engine/backends/sdl/sdl_locale.h"

#include <SDL.h>

#include "engine/platform/platform.h"

namespace lagoon {

// Joins the first locale's language and country, "ja" and "JP" into "ja_JP", for
// LanguageCodeOfLocale to read, then frees SDL's list; a missing country is left out.
std::string SdlPreferredLanguageCode() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return {};
  std::string code;
  if (locales[0].language != nullptr) {
    std::string locale = locales[0].language;
    if (locales[0].country != nullptr) locale += std::string("_") + locales[0].country;
    code = LanguageCodeOfLocale(locale);
  }
  SDL_free(locales);
  return code;
}

}  // namespace lagoon
