// Numbers written as the shortest text that reads back: a table of edge values with the text
// std::to_chars writes for them, the same under a comma-decimal locale, every value reading
// back, and, where the C++ library has a floating-point to_chars, the same text as it writes
// over many random bit patterns.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/decimal.h"
#include "engine/base/number_text.h"
#include "tests/support/comma_locale.h"

namespace lagoon {
namespace {

template <class T>
struct Case {
  T value;
  const char* text;
};

const std::vector<Case<double>>& DoubleCases() {
  static const std::vector<Case<double>> cases = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {100.0, "100"},
      {123.456, "123.456"},
      {1e-5, "1e-05"},
      {1e-4, "1e-04"},
      {1e-3, "0.001"},
      {0.001234, "0.001234"},
      {1e15, "1e+15"},
      {1e16, "1e+16"},
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {1e100, "1e+100"},
      {123456.0, "123456"},
      {1234567.0, "1234567"},
      {1.5e300, "1.5e+300"},
      {0.30000000000000004, "0.30000000000000004"},
      {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is not a double: 2^53
      {123456789012345680000.0, "123456789012345683968"},  // whole: its exact digits
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  return cases;
}

const std::vector<Case<float>>& FloatCases() {
  static const std::vector<Case<float>> cases = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {-0.25f, "-0.25"},
      {100.0f, "100"},
      {1e-5f, "1e-05"},
      {3.14159274f, "3.1415927"},
      {16777217.0f, "16777216"},  // 2^24 + 1 is not a float
      {1e10f, "1e+10"},
      {123456792.0f, "123456792"},  // whole: its exact digits, not the shortest 123456790
      {1e16f, "1e+16"},
      {1e21f, "1e+21"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {7.0e-45f, "7e-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  return cases;
}

void CheckTable() {
  for (const auto& c : DoubleCases()) EXPECT_EQ(ShortestText(c.value), c.text) << "double " << c.text;
  for (const auto& c : FloatCases()) EXPECT_EQ(ShortestText(c.value), c.text) << "float " << c.text;
}

TEST(NumberTextTest, EdgeValuesUnderTheCLocale) { CheckTable(); }

// printf writes a German process's decimal point as a comma; the text must not change.
TEST(NumberTextTest, EdgeValuesUnderACommaDecimalLocale) {
  const testing_support::ScopedCommaLocale german(LAGOON_TEST_LOCALES_DIR);
  ASSERT_TRUE(german.Set()) << "no de_DE.UTF-8 locale in " << LAGOON_TEST_LOCALES_DIR
                            << " (the build makes it with localedef, from the locales package)";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
  EXPECT_STREQ(buffer, "0,5");  // the locale really has a comma
  CheckTable();
}

// Random bit patterns, so every exponent and the powers of two (the lopsided intervals) come up.
template <class T, class Bits>
std::vector<T> RandomFinite(size_t count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<T> values;
  while (values.size() < count) {
    const T value = std::bit_cast<T>(static_cast<Bits>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  // Powers of two and their neighbours, whose shortest text is where printf's nearest digits fail.
  for (int e = std::numeric_limits<T>::min_exponent - 1; e < std::numeric_limits<T>::max_exponent; e += 3) {
    const T power = std::ldexp(T(1), e);
    values.push_back(power);
    values.push_back(std::nextafter(power, T(0)));
    values.push_back(std::nextafter(power, std::numeric_limits<T>::infinity()));
  }
  return values;
}

TEST(NumberTextTest, EveryTextReadsBackAsItsValue) {
  for (const double value : RandomFinite<double, uint64_t>(20000, 7)) {
    double back = 0;
    ASSERT_TRUE(ParseDecimal(ShortestText(value), back) || value == 0) << ShortestText(value);
    EXPECT_EQ(back, value) << ShortestText(value);
  }
  for (const float value : RandomFinite<float, uint32_t>(20000, 8)) {
    float back = 0;
    ASSERT_TRUE(ParseDecimal(ShortestText(value), back) || value == 0) << ShortestText(value);
    EXPECT_EQ(back, value) << ShortestText(value);
  }
}

#if defined(__GLIBCXX__)
// Where the library has a floating-point to_chars (libstdc++), the same text: a save or a
// dump written in the browser reads the same as the desktop's.
template <class T>
std::string ToChars(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, end);
}

TEST(NumberTextTest, SameTextAsTheLibrarysToChars) {
  for (const auto& c : DoubleCases()) EXPECT_EQ(ToChars(c.value), c.text) << "double " << c.text;
  for (const auto& c : FloatCases()) EXPECT_EQ(ToChars(c.value), c.text) << "float " << c.text;
  for (const double value : RandomFinite<double, uint64_t>(100000, 1)) {
    EXPECT_EQ(ShortestText(value), ToChars(value)) << std::hexfloat << value;
  }
  for (const float value : RandomFinite<float, uint32_t>(100000, 2)) {
    EXPECT_EQ(ShortestText(value), ToChars(value)) << std::hexfloat << value;
  }
}
#endif

}  // namespace
}  // namespace lagoon
