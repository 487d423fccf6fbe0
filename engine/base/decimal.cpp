// The C library's strtod, given the "C" locale of its own rather than the process's, and
// held to the plain decimal form: every library has strtod_l, not every one a floating-point
// from_chars.
#include "engine/base/decimal.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace lagoon {
namespace {

// Made once: a process that calls setlocale later does not change how numbers read.
locale_t CNumbers() {
  static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return c_numbers;
}

// Digits with at most one point, then at most one exponent; strtod would also take leading
// spaces, a "+", hexadecimal and the words for infinity and not-a-number.
bool PlainDecimal(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

template <class T, class Parse>
bool ParseWith(std::string_view text, T& out, Parse parse) {
  if (!PlainDecimal(text)) return false;
  const locale_t c_numbers = CNumbers();
  if (c_numbers == static_cast<locale_t>(nullptr)) return false;
  const std::string copy(text);  // strtod needs its terminating zero
  char* end = nullptr;
  errno = 0;
  const T value = parse(copy.c_str(), &end, c_numbers);
  if (end != copy.c_str() + copy.size()) return false;
  // ERANGE comes with an overflow, a result rounded to zero, and a subnormal one; only the
  // last is still the number written.
  if (errno == ERANGE && (!std::isfinite(value) || value == 0)) return false;
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseDecimal(std::string_view text, double& out) { return ParseWith(text, out, strtod_l); }

bool ParseDecimal(std::string_view text, float& out) { return ParseWith(text, out, strtof_l); }

}  // namespace lagoon
