// Reading version numbers out of an operating-system description such as
// "Linux 6.1.0-18-amd64 x86_64" or "Android OS 13 / API-33": never fails, 0 when unreadable.
#pragma once

#include <cstdint>
#include <string_view>

namespace lagoon {

// The text before the first full stop, cut at spaces, its last piece as a decimal integer
// (an optional sign, white space around it allowed: "X 5\t.3" gives 5).
int32_t OsVersionMajor(std::string_view description);
// The text between the first and second full stop (or the end), cut at spaces, its first
// piece read the same way; 0 when there is no full stop at all.
int32_t OsVersionMinor(std::string_view description);

}  // namespace lagoon
