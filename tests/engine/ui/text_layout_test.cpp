// Text layout: where lines break in English and Japanese, and the choice between wrapping
// and scaling one line down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// A stand-in font: a Latin letter is half as wide as its size, any other character as wide.
float FakeWidth(std::string_view text, int pixel_size) {
  float width = 0.0f;
  for (unsigned char c : text) {
    if (c < 0x80) width += 0.5f * static_cast<float>(pixel_size);
    if (c >= 0xC0) width += 1.0f * static_cast<float>(pixel_size);  // the lead byte of a character
  }
  return width;
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;  // at size 20: 10 per Latin letter, 20 per Japanese character
  std::vector<std::string> lines;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksWhereALineMayEnd) {
  EXPECT_EQ(WrapText(GetParam().text, GetParam().width, 20, FakeWidth), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    ::testing::Values(
        WrapCase{"fits", "Feed the dolphin", 200.0f, {"Feed the dolphin"}},
        WrapCase{"at spaces", "Feed the dolphin a fish", 100.0f, {"Feed the", "dolphin a", "fish"}},
        WrapCase{"blanks at a break dropped", "Feed   the", 50.0f, {"Feed", "the"}},
        WrapCase{"long word keeps its line", "Supercalifragilistic fish", 50.0f, {"Supercalifragilistic", "fish"}},
        WrapCase{"between japanese characters", "イルカに魚をあげよう", 100.0f, {"イルカに魚", "をあげよう"}},
        WrapCase{"no line opens with a closing mark", "あいう。えお", 60.0f, {"あい", "う。え", "お"}},
        WrapCase{"mixed", "Tap 魚 to feed", 60.0f, {"Tap 魚", "to", "feed"}},
        WrapCase{"after a hyphen", "well-fed dolphin", 60.0f, {"well-", "fed", "dolphin"}},
        WrapCase{"not inside a contraction", "don't stop", 60.0f, {"don't", "stop"}},
        WrapCase{"line break", "On\nOff", 500.0f, {"On", "Off"}},
        WrapCase{"empty", "", 100.0f, {""}},
        // Broken UTF-8 is cut somewhere, never read past its end.
        WrapCase{"broken utf8", "ab\xE3\x81", 500.0f, {"ab\xE3\x81"}}),
    testing_support::LabelName{});

// The characters Japanese line breaking keeps off a line's start (small kana, closing brackets,
// iteration and middle marks, closing punctuation) or off its end (opening brackets).
struct KinsokuCase {
  const char* name;
  const char* mark;
  bool keep_off_start;  // else: off a line's end
};

class KinsokuTest : public ::testing::TestWithParam<KinsokuCase> {};

TEST_P(KinsokuTest, KeepsTheMarkOffTheLineEdge) {
  const std::string mark = GetParam().mark;
  // At size 20 a line holds two characters: "あい" fills the first line, so greedy wrapping
  // would open the second with a mark that follows it, or end the first with one after it
  // when the line holds three.
  if (GetParam().keep_off_start) {
    EXPECT_EQ(WrapText("あい" + mark + "う", 40.0f, 20, FakeWidth),
              (std::vector<std::string>{"あ", "い" + mark, "う"}));
  } else {
    EXPECT_EQ(WrapText("あい" + mark + "うえ", 60.0f, 20, FakeWidth),
              (std::vector<std::string>{"あい", mark + "うえ"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KinsokuTest,
    ::testing::Values(
        KinsokuCase{"small a", "ぁ", true}, KinsokuCase{"small i", "ぃ", true}, KinsokuCase{"small u", "ぅ", true},
        KinsokuCase{"small e", "ぇ", true}, KinsokuCase{"small o", "ぉ", true}, KinsokuCase{"small tsu", "っ", true},
        KinsokuCase{"small ya", "ゃ", true}, KinsokuCase{"katakana small a", "ァ", true},
        KinsokuCase{"katakana small i", "ィ", true}, KinsokuCase{"katakana small u", "ゥ", true},
        KinsokuCase{"katakana small e", "ェ", true}, KinsokuCase{"katakana small o", "ォ", true},
        KinsokuCase{"katakana small tsu", "ッ", true}, KinsokuCase{"katakana small yo", "ョ", true},
        KinsokuCase{"long vowel mark", "ー", true}, KinsokuCase{"iteration mark", "々", true},
        KinsokuCase{"middle dot", "・", true}, KinsokuCase{"ideographic comma", "、", true},
        KinsokuCase{"ideographic full stop", "。", true}, KinsokuCase{"closing corner bracket", "」", true},
        KinsokuCase{"closing white corner bracket", "』", true},
        KinsokuCase{"closing lenticular bracket", "】", true},
        KinsokuCase{"closing tortoise shell bracket", "〕", true},
        KinsokuCase{"closing double angle bracket", "》", true},
        KinsokuCase{"fullwidth closing square bracket", "］", true},
        KinsokuCase{"fullwidth closing parenthesis", "）", true},
        KinsokuCase{"fullwidth exclamation mark", "！", true}, KinsokuCase{"fullwidth question mark", "？", true},
        KinsokuCase{"ellipsis", "…", true},
        KinsokuCase{"opening corner bracket", "「", false},
        KinsokuCase{"opening white corner bracket", "『", false},
        KinsokuCase{"fullwidth opening parenthesis", "（", false},
        KinsokuCase{"opening lenticular bracket", "【", false}),
    testing_support::LabelName{});

struct LayoutCase {
  const char* name;
  const char* text;
  float width;
  float height;
  int pixel_size;
  std::vector<std::string> lines;
};

class LayoutTextTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTextTest, ShowsTheTextAsLargeAsItCanBe) {
  const TextLines laid_out = LayoutText(GetParam().text, GetParam().width, GetParam().height, FakeWidth);
  EXPECT_EQ(laid_out.pixel_size, GetParam().pixel_size);
  EXPECT_EQ(laid_out.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTextTest,
    ::testing::Values(
        // One line at the rectangle's text size: what every short label gets.
        LayoutCase{"short label", "Settings", 700.0f, 110.0f, 77, {"Settings"}},
        // Two lines would be smaller than one line scaled down to the width.
        LayoutCase{"low rectangle scales one line", "Feed the dolphin", 400.0f, 100.0f, 70, {"Feed the dolphin"}},
        // Size 47 on two lines beats 23 on one and 35 on four.
        LayoutCase{"tall rectangle wraps", "Feed the dolphin a fish now please", 400.0f, 200.0f, 47,
                   {"Feed the dolphin", "a fish now please"}},
        LayoutCase{"japanese wraps", "イルカに魚をあげよう", 300.0f, 200.0f, 47, {"イルカに魚を", "あげよう"}},
        LayoutCase{"given line breaks", "On\nOff", 300.0f, 200.0f, 70, {"On", "Off"}},
        LayoutCase{"more lines than fit go on one", "a\nb\nc\nd\ne", 300.0f, 200.0f, 140, {"a b c d e"}},
        LayoutCase{"no room", "Settings", 700.0f, 0.0f, 0, {"Settings"}}),
    testing_support::LabelName{});

TEST(TextPixelSize, FollowsTheLineHeightUpToALimit) {
  EXPECT_EQ(TextPixelSize(100.0f), 70);
  EXPECT_EQ(TextPixelSize(-5.0f), 0);
  EXPECT_EQ(TextPixelSize(1e9f), 256);
}

}  // namespace
}  // namespace lagoon
