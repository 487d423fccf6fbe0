// The device's language read from a locale name, and the check on web addresses.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/platform/culture_catalogue.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "tests/support/scoped_env.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Covers three separate things: locale names turned into language codes, addresses handed to a
// LoggingUrlOpener, and entries of the culture catalogue. The first two run from tables, where
// each row holds an input and the result it must give. The test of the system's language instead
// sets environment variables, and its second check relies on those set for the first.
struct LocaleCase {
  const char* name;
  const char* locale;
  const char* code;
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// An empty code means that the name holds no language. Chinese results may keep a region in
// capitals, as in zh-CN.
TEST_P(LocaleTest, NamesTheLanguageInLowerCase) { EXPECT_EQ(LanguageCodeOfLocale(GetParam().locale), GetParam().code); }

// Charset and modifier are cut off, and a language part of three letters is accepted where one of
// eight is not. Only Chinese keeps a region: traditional script, or a region such as HK or MO,
// gives zh-TW, and CN gives zh-CN. Other regions give plain zh, even with the simplified script
// named. Both nb and no become nn.
INSTANTIATE_TEST_SUITE_P(
    Names, LocaleTest,
    ::testing::Values(LocaleCase{"posix locale", "ja_JP.UTF-8", "ja"}, LocaleCase{"language tag", "ja-JP", "ja"},
                      LocaleCase{"upper case", "JA", "ja"}, LocaleCase{"plain", "en", "en"},
                      LocaleCase{"modifier", "de_DE@euro", "de"}, LocaleCase{"charset only", "fr.UTF-8", "fr"},
                      LocaleCase{"three letters", "fil_PH", "fil"},
                      LocaleCase{"simplified chinese", "zh_CN.UTF-8", "zh-CN"},
                      LocaleCase{"traditional chinese tag", "zh-tw", "zh-TW"},
                      LocaleCase{"other chinese region", "zh_SG", "zh"}, LocaleCase{"c locale", "C", ""},
                      LocaleCase{"c utf8", "C.UTF-8", ""}, LocaleCase{"posix", "POSIX", ""},
                      LocaleCase{"empty", "", ""}, LocaleCase{"digits first", "1ja", ""},
                      LocaleCase{"too long", "japanese", ""}, LocaleCase{"stray character", "ja+JP", ""},
                      // Through ICU's canonical form and likely script.
                      LocaleCase{"bokmal", "nb_NO.UTF-8", "nn"}, LocaleCase{"norwegian", "no_NO", "nn"},
                      LocaleCase{"nynorsk", "nn_NO", "nn"}, LocaleCase{"old hebrew code", "iw_IL", "he"},
                      LocaleCase{"old indonesian code", "in_ID", "id"},
                      LocaleCase{"three letter code", "jpn", "ja"},
                      LocaleCase{"traditional script tag", "zh-Hant-TW", "zh-TW"},
                      LocaleCase{"traditional script posix", "zh_Hant_HK.UTF-8", "zh-TW"},
                      LocaleCase{"hong kong", "zh_HK", "zh-TW"}, LocaleCase{"macau", "zh-MO", "zh-TW"},
                      LocaleCase{"traditional script only", "zh-Hant", "zh-TW"},
                      LocaleCase{"simplified script in china", "zh-Hans-CN", "zh-CN"},
                      LocaleCase{"simplified script elsewhere", "zh_Hans_SG", "zh"},
                      LocaleCase{"undetermined", "und", ""}),
    testing_support::LabelName{});

TEST(SystemLanguage, ReadsTheFirstLocaleVariableThatIsSet) {
  ScopedEnv all("LC_ALL", "");  // set but empty counts as not set
  // LANG names another language on purpose: the answer "ja" shows that LC_MESSAGES is asked before
  // it.
  ScopedEnv messages("LC_MESSAGES", "ja_JP.UTF-8");
  ScopedEnv lang("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(SystemLanguageCode(), "ja");
  // LC_MESSAGES still says Japanese here, so "en" shows that the search ends at the first variable
  // with a value, even when that value names no language.
  ScopedEnv all_set("LC_ALL", "C");
  EXPECT_EQ(SystemLanguageCode(), "en");  // the C locale names no language
}

struct AddressCase {
  const char* name;
  const char* url;
  bool opened;
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyHttpsAddressesAreOpened) {
  Log log;
  LoggingUrlOpener opener(log);
  const Status opened = opener.Open(GetParam().url);
  EXPECT_EQ(static_cast<bool>(opened), GetParam().opened);
  ASSERT_EQ(log.Lines().size(), GetParam().opened ? 1u : 0u);
  if (GetParam().opened) {
    EXPECT_EQ(log.Lines()[0], std::string("OpenURL ") + GetParam().url);
  } else {
    // The message has to quote the refused address.
    EXPECT_NE(opened.Error().find(GetParam().url), std::string::npos) << opened.Error();
  }
}

// The scheme is matched by case, so "HTTPS" is refused. Something must stand between the two
// slashes and the path, and a blank or newline anywhere in the address refuses the whole of it.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    ::testing::Values(AddressCase{"https", "https://example.com/app.php?g=59&lang=en", true},
                      AddressCase{"http", "http://example.com/", false},
                      AddressCase{"upper case scheme", "HTTPS://example.com/", false},
                      AddressCase{"file", "file:///etc/passwd", false},
                      AddressCase{"no host", "https:///path", false}, AddressCase{"scheme only", "https://", false},
                      AddressCase{"blank inside", "https://example.com/a b", false},
                      AddressCase{"newline inside", "https://example.com/\nrm", false},
                      AddressCase{"empty", "", false}),
    testing_support::LabelName{});

TEST(CultureCatalogue, ListsNeutralAndSpecificCulturesWithEnglishNames) {
  // Both flags gather over the whole list, so the order of the catalogue doesn't matter, but the
  // name and the English name must match in the same entry.
  bool neutral = false;
  bool specific = false;
  for (const CultureInfo& culture : AllCultures()) {
    neutral = neutral || (culture.name == "ja" && culture.english_name == "Japanese");
    specific = specific || (culture.name == "ja-JP" && culture.english_name == "Japanese (Japan)");
  }
  EXPECT_TRUE(neutral);
  EXPECT_TRUE(specific);
  // A neutral culture is given a default region, while an empty name yields an empty culture.
  EXPECT_EQ(CreateSpecificCulture("en").name, "en-US");
  EXPECT_TRUE(CreateSpecificCulture("").Empty());
}

}  // namespace
}  // namespace lagoon
