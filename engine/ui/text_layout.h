// Text layout: a UI string broken into lines that fit a rectangle's width, for texts longer
// than one line holds in any language: where ICU's strict line breaking allows (after spaces
// and hyphens, between Japanese characters but never before a small kana or a closing mark,
// never after an opening bracket), and at line breaks. Measuring is the caller's (the
// renderer's font); this part only decides.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lagoon {

// The width in pixels of `text` drawn at `pixel_size`.
using MeasureText = std::function<float(std::string_view text, int pixel_size)>;

inline constexpr int kMaxTextLines = 4;  // more would be too small to read on a phone

// The text size in pixels for a line `line_height` pixels tall.
int TextPixelSize(float line_height);

// `text` broken greedily into lines no wider than `max_width` where it can be broken; a
// word wider than the line keeps a line of its own. Blanks at a break are dropped; "\n"
// always breaks.
std::vector<std::string> WrapText(std::string_view text, float max_width, int pixel_size, const MeasureText& measure);

struct TextLines {
  int pixel_size = 0;               // of each line
  std::vector<std::string> lines;   // top first; each gets an equal band of the rectangle
};

// The text in a `width` x `height` pixel rectangle: on one line, or wrapped onto up to
// kMaxTextLines, whichever shows it largest once a line still too wide is scaled down to
// the width (the renderer does that). Ties keep fewer lines.
TextLines LayoutText(std::string_view text, float width, float height, const MeasureText& measure);

}  // namespace lagoon
