// Decimal numbers read the same whatever the C locale's decimal point: a table of edge cases
// read under "C" and under a German locale (comma decimal point), and, where the C++ library
// has a floating-point from_chars, the same answers as it gives.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/decimal.h"
#include "tests/support/comma_locale.h"

namespace lagoon {
namespace {

struct Case {
  const char* text;
  std::optional<double> as_double;  // nullopt: refused
  std::optional<float> as_float;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"0", 0.0, 0.0f},
      {"-0", -0.0, -0.0f},
      {"1.5", 1.5, 1.5f},
      {"-2.25", -2.25, -2.25f},
      {".5", 0.5, 0.5f},
      {"5.", 5.0, 5.0f},
      {"-.5", -0.5, -0.5f},
      {"00012", 12.0, 12.0f},
      {"1e3", 1000.0, 1000.0f},
      {"1E+3", 1000.0, 1000.0f},
      {"2.5e-3", 0.0025, 0.0025f},
      {"0.1", 0.1, 0.1f},
      {"3.4028235e38", 3.4028235e38, std::numeric_limits<float>::max()},
      // Past float's range but within double's.
      {"3.4028236e38", 3.4028236e38, std::nullopt},
      {"1e39", 1e39, std::nullopt},
      // Subnormal: read as written; rounded to zero: refused.
      {"1e-40", 1e-40, 1e-40f},
      {"1e-46", 1e-46, std::nullopt},
      {"1e-320", 1e-320, std::nullopt},
      {"1e-400", std::nullopt, std::nullopt},
      {"0e-400", 0.0, 0.0f},
      {"1e400", std::nullopt, std::nullopt},
      {"-1e400", std::nullopt, std::nullopt},
      {"1e5000000000000", std::nullopt, std::nullopt},
      // Not plain decimals.
      {"0x10", std::nullopt, std::nullopt},
      {"0x1p3", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"-infinity", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"nan(1)", std::nullopt, std::nullopt},
      // Trailing or missing pieces.
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"1e+", std::nullopt, std::nullopt},
      {"1.5x", std::nullopt, std::nullopt},
      {"1..2", std::nullopt, std::nullopt},
      {"1e2.5", std::nullopt, std::nullopt},
      {"1_0", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
  };
  return cases;
}

constexpr double kUntouched = -7.0;

template <class T>
void CheckCase(const Case& c, const std::optional<T>& expected, const char* type) {
  T value = static_cast<T>(kUntouched);
  const bool read = ParseDecimal(c.text, value);
  ASSERT_EQ(read, expected.has_value()) << type << " \"" << c.text << "\"";
  if (expected) {
    // Bits, so "-0" is told from "0".
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    EXPECT_EQ(std::bit_cast<Bits>(value), std::bit_cast<Bits>(*expected))
        << type << " \"" << c.text << "\" read as " << value;
  } else {
    EXPECT_EQ(value, static_cast<T>(kUntouched)) << type << " \"" << c.text << "\": a refused text changed the value";
  }
}

void CheckAllCases() {
  for (const Case& c : Cases()) {
    CheckCase(c, c.as_double, "double");
    CheckCase(c, c.as_float, "float");
  }
}

TEST(DecimalTest, EdgeCasesUnderTheCLocale) { CheckAllCases(); }

// A process whose numbers are German (a user's LC_ALL=de_DE.UTF-8 taken by setlocale) reads
// "1,5" as one and a half with plain strtod; a scene's "1.5" must still be one and a half.
// The locale comes from the build (localedef into LAGOON_TEST_LOCALES_DIR).
TEST(DecimalTest, EdgeCasesUnderACommaDecimalLocale) {
  const testing_support::ScopedCommaLocale german(LAGOON_TEST_LOCALES_DIR);
  ASSERT_TRUE(german.Set()) << "no de_DE.UTF-8 locale in " << LAGOON_TEST_LOCALES_DIR
                            << " (the build makes it with localedef, from the locales package)";
  // The locale really has a comma: plain strtod stops at the point.
  char* end = nullptr;
  EXPECT_EQ(std::strtod("0,5", &end), 0.5);
  EXPECT_EQ(std::strtod("1.5", &end), 1.0);
  CheckAllCases();
}

#if defined(__GLIBCXX__)
// Where the library has a floating-point from_chars (libstdc++), both give the same answer on
// every case: the parser changes nothing for the builds that had it.
template <class T>
std::optional<T> FromChars(const char* text) {
  const std::string s(text);
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

TEST(DecimalTest, AgreesWithTheLibrarysFromChars) {
  for (const Case& c : Cases()) {
    CheckCase(c, FromChars<double>(c.text), "double");
    CheckCase(c, FromChars<float>(c.text), "float");
  }
}
#endif

}  // namespace
}  // namespace lagoon
