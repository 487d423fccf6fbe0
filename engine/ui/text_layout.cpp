// Text layout: break opportunities in UTF-8 text (ICU's), greedy wrapping, and the choice of lines.
#include "engine/ui/text_layout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace lagoon {

namespace {

// One code point of UTF-8 starting at `at`, and its length in bytes; a broken sequence
// reads as its first byte alone.
char32_t Decode(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  length = 1;
  if (extra == 0 || at + extra >= text.size()) return lead;
  char32_t cp = lead & (0x3Fu >> extra);
  for (size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return lead;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  length = extra + 1;
  return cp;
}

// ICU's line breaking, which knows both languages: breaks after blanks and hyphens, between
// Japanese characters, and none that would open a line with a closing bracket or a mark such
// as 々 or end one on an opening bracket. Strict, so small kana and ー stay off a line's
// start too. One prototype, cloned per thread, since making one reads ICU's rule data.
icu::BreakIterator* LineBreaks() {
  static const std::unique_ptr<icu::BreakIterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  thread_local const std::unique_ptr<icu::BreakIterator> mine(prototype != nullptr ? prototype->clone() : nullptr);
  return mine.get();
}

// The text cut where a line may end: each piece carries the blanks that follow it.
std::vector<std::string_view> Pieces(std::string_view paragraph) {
  // UTF-16 for ICU, with the UTF-8 offset each of its units starts at; a broken byte reads as
  // U+FFFD so it is kept, never read past.
  icu::UnicodeString wide;
  std::vector<size_t> offsets;
  for (size_t at = 0; at < paragraph.size();) {
    size_t length = 1;
    char32_t cp = Decode(paragraph, at, length);
    if ((length == 1 && cp >= 0x80) || cp > 0x10FFFF) cp = 0xFFFD;
    const int32_t units_before = wide.length();
    wide.append(static_cast<UChar32>(cp));
    offsets.insert(offsets.end(), static_cast<size_t>(wide.length() - units_before), at);
    at += length;
  }
  offsets.push_back(paragraph.size());

  std::vector<std::string_view> pieces;
  icu::BreakIterator* breaks = LineBreaks();
  if (breaks == nullptr) {
    if (!paragraph.empty()) pieces.push_back(paragraph);  // without ICU's data: one unbroken piece
    return pieces;
  }
  breaks->setText(wide);
  size_t start = 0;
  for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next()) {
    const size_t end = offsets[static_cast<size_t>(at)];
    if (end > start) pieces.push_back(paragraph.substr(start, end - start));
    start = end;
  }
  if (start < paragraph.size()) pieces.push_back(paragraph.substr(start));
  return pieces;
}

std::string_view TrimLeading(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return TrimLeading(text);
}

}  // namespace

int TextPixelSize(float line_height) {
  if (!(line_height > 0.0f)) return 0;
  return static_cast<int>(std::lround(std::min(line_height * 0.7f, 256.0f)));
}

std::vector<std::string> WrapText(std::string_view text, float max_width, int pixel_size, const MeasureText& measure) {
  std::vector<std::string> lines;
  size_t paragraph_start = 0;
  while (paragraph_start <= text.size()) {
    const size_t end = std::min(text.find('\n', paragraph_start), text.size());
    std::string line;
    for (std::string_view piece : Pieces(text.substr(paragraph_start, end - paragraph_start))) {
      const std::string longer = line + std::string(piece);
      if (line.empty() || measure(TrimBlanks(longer), pixel_size) <= max_width) {
        line = longer;
        continue;
      }
      lines.emplace_back(TrimBlanks(line));
      line.assign(TrimLeading(piece));
    }
    lines.emplace_back(TrimBlanks(line));
    if (end == text.size()) break;
    paragraph_start = end + 1;
  }
  return lines;
}

TextLines LayoutText(std::string_view text, float width, float height, const MeasureText& measure) {
  TextLines best;
  float best_size = -1.0f;
  for (int count = 1; count <= kMaxTextLines; ++count) {
    const int size = TextPixelSize(height / static_cast<float>(count));
    if (size <= 0) break;
    std::vector<std::string> lines = WrapText(text, width, size, measure);
    // One line is always a choice, scaled down to the width, unless the text breaks itself.
    if (count == 1 && lines.size() > 1 && text.find('\n') == std::string_view::npos) lines = {std::string(text)};
    if (lines.size() > static_cast<size_t>(count)) continue;  // needs more room than this
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, measure(line, size));
    const float shown = static_cast<float>(size) * (widest > width ? width / widest : 1.0f);
    if (shown > best_size) {
      best_size = shown;
      best = TextLines{size, std::move(lines)};
    }
  }
  if (best_size < 0.0f) {
    // More than kMaxTextLines would hold: all of it on one line, scaled down to the width.
    std::string one_line(text);
    std::replace(one_line.begin(), one_line.end(), '\n', ' ');
    best = TextLines{TextPixelSize(height), {std::move(one_line)}};
  }
  return best;
}

}  // namespace lagoon
