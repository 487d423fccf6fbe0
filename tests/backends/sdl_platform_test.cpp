// The desktop's platform facilities on SDL: the device's language as SDL reads the system's
// preferred locales (on Linux, the locale environment, which this test sets), and the
// browser opener's refusals (an address it would open is never tried here: it would start
// a browser).
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/sdl/sdl_locale.h"
#include "engine/backends/sdl/sdl_url_opener.h"
#include "tests/backends/scoped_env.h"

namespace lagoon {
namespace {

TEST(SdlLocale, ReadsTheSystemsFirstPreferredLanguage) {
  ScopedEnv all("LC_ALL", "");
  ScopedEnv messages("LC_MESSAGES", "");
  ScopedEnv language("LANGUAGE", "ja_JP");
  ScopedEnv lang("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(SdlPreferredLanguageCode(), "ja");

  ScopedEnv language_tw("LANGUAGE", "zh_TW");
  ScopedEnv lang_tw("LANG", "zh_TW.UTF-8");
  EXPECT_EQ(SdlPreferredLanguageCode(), "zh-TW");
}

TEST(SdlUrlOpener, RefusesWhatIsNotAnHttpsAddressBeforeTheSystemSeesIt) {
  SdlUrlOpener opener;
  for (const char* url : {"http://example.com/", "file:///etc/passwd", "https://example.com/a b", ""}) {
    const Status opened = opener.Open(url);
    EXPECT_FALSE(opened) << url;
    EXPECT_NE(opened.Error().find(std::string("\"") + url + "\""), std::string::npos) << opened.Error();
  }
}

}  // namespace
}  // namespace lagoon
