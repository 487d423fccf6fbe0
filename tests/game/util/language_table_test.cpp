// EmberExtension's language code table, its conversions, the device's language read from its
// locale, and the device's culture.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/platform.h"
#include "game/util/EmberExtension.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Checks the steps that lead from a device's locale to a language and on to a culture. The table
// is tested in both directions first, from position to code and from code to position, and then as
// a round trip. The locale cases go through LanguageCodeOfLocale and DeviceLanguageOf together,
// and the culture cases start from a language or from the code stored in PlatformInfo. Each table
// of rows feeds one parameterised test, and no scene is needed.
struct CodeCase {
  const char* name;
  int32_t value;
  const char* code;
};

class LanguageCodeTest : public ::testing::TestWithParam<CodeCase> {};

// The value is cast straight to the enum, so a row can also ask for positions that have no
// enumerator, such as -1.
TEST_P(LanguageCodeTest, GivesTheCodeAtThatPositionAndZzOutsideTheTable) {
  EXPECT_EQ(EmberExtension::GetLanguageCode(static_cast<DeviceLanguage>(GetParam().value)), GetParam().code);
}

// Position 42 holds "zz" as an ordinary entry, and the same code is the answer for 43 and -1. A
// caller who gets "zz" therefore can't tell the last entry from a value outside the table.
INSTANTIATE_TEST_SUITE_P(Table, LanguageCodeTest,
                         ::testing::Values(CodeCase{"first", 0, "af"}, CodeCase{"japanese", 22, "ja"},
                                           CodeCase{"norwegian", 26, "nn"}, CodeCase{"serbo croatian", 31, "hr"},
                                           CodeCase{"chinese traditional", 41, "zh-TW"},
                                           CodeCase{"last", 42, "zz"}, CodeCase{"one past the end", 43, "zz"},
                                           CodeCase{"minus one", -1, "zz"}),
                         testing_support::LabelName{});

struct SystemCase {
  const char* name;
  const char* code;
  int32_t value;
};

class SystemLanguageTest : public ::testing::TestWithParam<SystemCase> {};

// The result is compared as an integer because a code that isn't found comes back as -1, which is
// no position in the table.
TEST_P(SystemLanguageTest, FindsTheExactCodeOnly) {
  EXPECT_EQ(static_cast<int32_t>(EmberExtension::GetSystemLanguage(GetParam().code)), GetParam().value);
}

// Matching is case sensitive and uses the whole string: "ja" gives 22, but "JA" and "ja-JP" give
// -1. "zz" is found at 42, so it is a known code and not a failed search.
INSTANTIATE_TEST_SUITE_P(Table, SystemLanguageTest,
                         ::testing::Values(SystemCase{"first", "af", 0}, SystemCase{"japanese", "ja", 22},
                                           SystemCase{"region qualified", "zh-TW", 41},
                                           SystemCase{"unknown is listed", "zz", 42},
                                           SystemCase{"upper case", "JA", -1},
                                           SystemCase{"with region", "ja-JP", -1},
                                           SystemCase{"region in lower case", "zh-tw", -1},
                                           SystemCase{"unlisted", "no", -1}, SystemCase{"empty", "", -1}),
                         testing_support::LabelName{});

// The round trip holds only while no code occurs twice, since a search for a repeated code could
// return just one of its positions. The loop runs to kLanguageCount, so it follows the table if
// that grows.
TEST(LanguageTable, EveryCodeFindsItsOwnPosition) {
  for (int32_t i = 0; i < EmberExtension::kLanguageCount; ++i) {
    const auto language = static_cast<DeviceLanguage>(i);
    EXPECT_EQ(EmberExtension::GetSystemLanguage(EmberExtension::GetLanguageCode(language)), language) << i;
  }
}

struct LocaleCase {
  const char* name;
  const char* locale;
  DeviceLanguage language;
};

class DeviceLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// The locale is first reduced to a language code and stored as the device would hold it, then
// looked up. A failure prints that code, which shows which of the two steps went wrong.
TEST_P(DeviceLocaleTest, NamesTheTablesLanguage) {
  PlatformInfo device;
  device.language_code = LanguageCodeOfLocale(GetParam().locale);
  EXPECT_EQ(EmberExtension::DeviceLanguageOf(device), GetParam().language) << device.language_code;
}

// Several spellings have to end on one entry. The table has "nn" but not "no", so no_NO reaches
// Norwegian only because the code is converted on the way. For Chinese the script or region
// decides: TW, HK and Hant give the traditional entry, CN the simplified one, and SG the plain
// one. Both separators and an encoding suffix are accepted.
INSTANTIATE_TEST_SUITE_P(
    Locales, DeviceLocaleTest,
    ::testing::Values(LocaleCase{"bokmal", "nb_NO", DeviceLanguage::Norwegian},
                      LocaleCase{"norwegian", "no_NO", DeviceLanguage::Norwegian},
                      LocaleCase{"nynorsk", "nn_NO", DeviceLanguage::Norwegian},
                      LocaleCase{"old hebrew code", "iw_IL", DeviceLanguage::Hebrew},
                      LocaleCase{"hebrew", "he_IL", DeviceLanguage::Hebrew},
                      LocaleCase{"old indonesian code", "in_ID", DeviceLanguage::Indonesian},
                      LocaleCase{"traditional script", "zh-Hant-TW", DeviceLanguage::ChineseTraditional},
                      LocaleCase{"hong kong", "zh_HK", DeviceLanguage::ChineseTraditional},
                      LocaleCase{"taiwan", "zh_TW.UTF-8", DeviceLanguage::ChineseTraditional},
                      LocaleCase{"china", "zh_CN.UTF-8", DeviceLanguage::ChineseSimplified},
                      LocaleCase{"singapore", "zh_SG", DeviceLanguage::Chinese},
                      LocaleCase{"japanese", "ja_JP.UTF-8", DeviceLanguage::Japanese}),
    testing_support::LabelName{});

// A language and the culture expected for it, where two empty strings mean that none is found.
struct CultureCase {
  const char* name;
  DeviceLanguage language;
  const char* culture;  // "" for none
  const char* english_name;
};

class CultureTest : public ::testing::TestWithParam<CultureCase> {};

// The language's name is matched first and then narrowed to a culture with a region, so Japanese
// gives ja-JP and not just ja. Empty() has to agree with the name being empty.
TEST_P(CultureTest, IsTheSpecificCultureOfTheFirstCultureNamedAfterTheLanguage) {
  const CultureInfo culture = EmberExtension::CultureOf(GetParam().language);
  EXPECT_EQ(culture.name, GetParam().culture);
  EXPECT_EQ(culture.english_name, GetParam().english_name);
  EXPECT_EQ(culture.Empty(), std::string(GetParam().culture).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, CultureTest,
    ::testing::Values(CultureCase{"japanese", DeviceLanguage::Japanese, "ja-JP", "Japanese (Japan)"},
                      CultureCase{"english", DeviceLanguage::English, "en-US", "English (United States)"},
                      // A name written in one word matches no culture.
                      CultureCase{"chinese simplified", DeviceLanguage::ChineseSimplified, "", ""},
                      CultureCase{"serbo croatian", DeviceLanguage::SerboCroatian, "", ""},
                      CultureCase{"outside the table", static_cast<DeviceLanguage>(43), "", ""}),
    testing_support::LabelName{});

// The culture is worked out from the device passed in, so changing language_code on the same
// object changes the next answer. Here "ja" leads to Japanese and then to ja-JP.
TEST(Culture, FollowsTheDevicesLanguage) {
  PlatformInfo device;
  device.language_code = "ja";
  EXPECT_EQ(EmberExtension::GetCurrentCultureInfo(device).name, "ja-JP");
  EXPECT_EQ(EmberExtension::GetCurrentCultureInfo(device).two_letter_iso_language_name, "ja");
  device.language_code = "xx";  // no member of the table: no culture
  EXPECT_TRUE(EmberExtension::GetCurrentCultureInfo(device).Empty());
}

}  // namespace
}  // namespace lagoon
