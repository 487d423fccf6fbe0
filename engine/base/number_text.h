// Numbers written as text the game reads back (the save store, the state dump): the shortest
// text that reads back as the same number, the same on every C++ library, including those
// without a floating-point to_chars.
#pragma once

#include <string>

namespace lagoon {

// The text std::to_chars(first, last, value) writes: the fewest digits that read back
// (ParseDecimal) as `value`, the nearest such if several, in fixed notation unless scientific
// ("1e+16", "1e-05") is shorter; "inf", "-inf", "nan" and "-nan" for the others.
std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace lagoon
