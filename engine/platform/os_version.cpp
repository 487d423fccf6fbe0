// Major and minor version numbers from an operating-system description.
#include "engine/platform/os_version.h"

#include <charconv>

namespace lagoon {

namespace {

// A whole piece as a decimal integer with an optional sign; 0 when any of it is not a digit
// or the value does not fit.
int32_t ParsePiece(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (error != std::errc() || end != piece.data() + piece.size()) return 0;
  return value;
}

}  // namespace

int32_t OsVersionMajor(std::string_view description) {
  std::string_view head = description.substr(0, description.find('.'));
  const size_t space = head.rfind(' ');
  if (space != std::string_view::npos) head.remove_prefix(space + 1);
  return ParsePiece(head);
}

int32_t OsVersionMinor(std::string_view description) {
  const size_t first = description.find('.');
  if (first == std::string_view::npos) return 0;
  std::string_view rest = description.substr(first + 1);
  rest = rest.substr(0, rest.find('.'));
  return ParsePiece(rest.substr(0, rest.find(' ')));
}

}  // namespace lagoon
