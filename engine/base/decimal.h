// Decimal numbers read from text the game or its user wrote (scene arguments, scripts,
// options, saved preferences): always "." as the decimal point, whatever the C locale says,
// and the same on every C++ library, including those without a floating-point from_chars.
#pragma once

#include <string_view>

namespace lagoon {

// Reads the whole of `text` as a finite decimal number ("-0.25", "1e-3", ".5", "5."): no
// spaces, no "+" sign, no hexadecimal, no "inf" or "nan", nothing after it, and nothing so
// large that it overflows or so small that it rounds to zero. A value below the smallest
// normal one reads as the nearest subnormal. On failure `out` is left as it was.
bool ParseDecimal(std::string_view text, double& out);
bool ParseDecimal(std::string_view text, float& out);

}  // namespace lagoon
