// Text layout: break opportunities in UTF-8 text, greedy wrapping, and the choice of lines.
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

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

// Japanese and Chinese text has no spaces: a line may break between any two characters.
bool IsIdeographicBreak(char32_t cp) {
  return (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Marks and small kana that may not open a line.
bool MayNotStartLine(char32_t cp) {
  constexpr char32_t kClosers[] = {U'、', U'。', U'，', U'．', U'」', U'』', U'）', U'！', U'？', U'ー',
                                   U'ッ', U'ャ', U'ュ', U'ョ', U'っ', U'ゃ', U'ゅ', U'ょ', U'…'};
  return std::find(std::begin(kClosers), std::end(kClosers), cp) != std::end(kClosers);
}

// The text cut where a line may end: each piece carries the blanks that follow it.
std::vector<std::string_view> Pieces(std::string_view paragraph) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  size_t at = 0;
  char32_t previous = 0;
  while (at < paragraph.size()) {
    size_t length = 1;
    const char32_t cp = Decode(paragraph, at, length);
    const bool after_blank = previous == U' ' && cp != U' ';
    const bool ideographic = (IsIdeographicBreak(cp) || IsIdeographicBreak(previous)) && previous != U' ';
    if (at > start && (after_blank || (ideographic && !MayNotStartLine(cp)))) {
      pieces.push_back(paragraph.substr(start, at - start));
      start = at;
    }
    previous = cp;
    at += length;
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
