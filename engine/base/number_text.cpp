// Shortest round-trip text from printf's correctly rounded digits: for each digit count, the
// nearest decimal of that many digits (and its neighbours, since the interval that reads back
// is lopsided at powers of two) is tried until one reads back.
#include "engine/base/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/decimal.h"

namespace lagoon {
namespace {

// mantissa * 10^exponent, the mantissa without trailing zeros (zero is 0 * 10^0).
struct Decimal {
  uint64_t mantissa = 0;
  int exponent = 0;
};

Decimal Trimmed(Decimal d) {
  if (d.mantissa == 0) return {0, 0};
  while (d.mantissa % 10 == 0) {
    d.mantissa /= 10;
    ++d.exponent;
  }
  return d;
}

template <class T>
bool ReadsBack(Decimal d, T value) {
  const std::string text = std::to_string(d.mantissa) + "e" + std::to_string(d.exponent);
  T back{};
  return ParseDecimal(text, back) && back == value;
}

// `value` (positive, finite) rounded to `digits` significant digits. printf writes the
// decimal point of the C locale in force, so only its digits and exponent are read.
Decimal Rounded(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  Decimal d;
  const char* at = buffer;
  for (; *at != '\0' && *at != 'e'; ++at) {
    if (*at >= '0' && *at <= '9') d.mantissa = d.mantissa * 10 + static_cast<uint64_t>(*at - '0');
  }
  const int exponent = *at == 'e' ? std::atoi(at + 1) : 0;
  d.exponent = exponent - (digits - 1);
  return d;
}

template <class T>
Decimal Shortest(T value) {
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  for (int digits = 1; digits < kMaxDigits; ++digits) {
    const Decimal nearest = Rounded(static_cast<double>(value), digits);
    if (ReadsBack(nearest, value)) return Trimmed(nearest);
    for (const uint64_t other : {nearest.mantissa + 1, nearest.mantissa - 1}) {
      const Decimal candidate{other, nearest.exponent};
      if (other != 0 && ReadsBack(candidate, value)) return Trimmed(candidate);
    }
  }
  return Trimmed(Rounded(static_cast<double>(value), kMaxDigits));
}

template <class T>
std::string Text(T value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return negative ? "-nan" : "nan";
  if (std::isinf(value)) return negative ? "-inf" : "inf";
  std::string out = negative ? "-" : "";
  if (value == 0) return out + "0";
  const T magnitude = std::fabs(value);
  const Decimal d = Shortest(magnitude);
  const std::string digits = std::to_string(d.mantissa);
  const int count = static_cast<int>(digits.size());
  const int point = d.exponent + count - 1;  // the scientific exponent
  const int exponent_digits = std::abs(point) >= 100 ? 3 : 2;
  const int scientific_length = count + (count > 1 ? 1 : 0) + 2 + exponent_digits;
  const int fixed_length = point < 0 ? count + 1 - point : (count > point + 1 ? count + 1 : point + 1);
  if (fixed_length <= scientific_length) {
    if (point < 0) {
      out.append("0.").append(static_cast<size_t>(-point - 1), '0').append(digits);
    } else if (count > point + 1) {
      out.append(digits, 0, static_cast<size_t>(point + 1)).append(".").append(digits, static_cast<size_t>(point + 1));
    } else {
      // A whole number: its exact digits, as printf's %.0f gives them, past the shortest ones.
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
      out.append(buffer);
    }
    return out;
  }
  out.append(digits, 0, 1);
  if (count > 1) out.append(".").append(digits, 1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%0*d", point < 0 ? '-' : '+', exponent_digits, std::abs(point));
  return out + exponent;
}

}  // namespace

std::string ShortestText(double value) { return Text(value); }

std::string ShortestText(float value) { return Text(value); }

}  // namespace lagoon
