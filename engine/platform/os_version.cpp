// Major and minor version numbers from an operating-system description.
#include "engine/platform/os_version.h"

#include <charconv>

namespace lagoon {

namespace {

// White space as integer parsing allows it around a number: tab, line feed, vertical tab,
// form feed, carriage return and space.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A whole piece as a decimal integer: white space either side, one optional sign right
// before the digits; 0 when anything else is in it or the value does not fit.
int32_t ParsePiece(std::string_view piece) {
  while (!piece.empty() && IsWhite(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsWhite(piece.back())) piece.remove_suffix(1);
  // from_chars takes a minus sign but no plus; a second sign fails either way.
  if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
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
