// The desktop window's size and place: fitting the display's usable area in the phone's
// shape, and window.json read back (good, bad, off every display, missing).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <unistd.h>

#include "engine/platform/window_place.h"

namespace lagoon {
namespace {

struct FitCase {
  WindowRect usable;
  int wanted_width;
  int wanted_height;
  WindowRect fitted;
};

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

// Test names by case number: the cases' bytes are no name.
template <class Case>
std::string Numbered(const ::testing::TestParamInfo<Case>& param) {
  return "Case" + std::to_string(param.index);
}

TEST_P(FitWindowTest, TheWindowFitsTheUsableAreaInItsShape) {
  const FitCase& c = GetParam();
  const WindowRect fitted = FitWindowToArea(c.usable, c.wanted_width, c.wanted_height);
  EXPECT_EQ(fitted, c.fitted);
  // Inside the area, with the title bar's room above it.
  EXPECT_GE(fitted.x, c.usable.x);
  EXPECT_GE(fitted.y, c.usable.y + kTitleBarAllowance);
  EXPECT_LE(fitted.x + fitted.width, c.usable.x + c.usable.width);
  EXPECT_LE(fitted.y + fitted.height, c.usable.y + c.usable.height);
  // The shape kept to a pixel.
  EXPECT_NEAR(static_cast<double>(fitted.width) / fitted.height,
              static_cast<double>(c.wanted_width) / c.wanted_height, 1.0 / fitted.height);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FitWindowTest,
    ::testing::Values(
        // 1920x1080 less a 30-pixel task bar: the phone's window shrinks to 1010 tall.
        FitCase{{0, 0, 1920, 1050}, 540, 1170, {727, 40, 466, 1010}},
        // A tall display holds it as it is, centred.
        FitCase{{0, 0, 1920, 2400}, 540, 1170, {690, 635, 540, 1170}},
        // A second display to the right and lower, with a dock on its top.
        FitCase{{1920, 100, 1280, 700}, 540, 1170, {2408, 140, 304, 660}},
        // A wide shape on a narrow area is bounded by the width.
        FitCase{{0, 0, 800, 1200}, 2000, 1000, {0, 420, 800, 400}},
        // Exactly enough room: no change.
        FitCase{{0, 0, 540, 1210}, 540, 1170, {0, 40, 540, 1170}}),
    Numbered<FitCase>);

struct PlaceCase {
  const char* name;
  WindowRect remembered;
  bool kept;  // else the window comes back fitted to the first display
};

class RememberedPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RememberedPlaceTest, APlaceOffEveryDisplayIsIgnored) {
  const WindowRect displays[] = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
  const PlaceCase& c = GetParam();
  const WindowRect chosen = ChooseWindowPlace(540, 1170, c.remembered, displays);
  EXPECT_EQ(chosen, c.kept ? c.remembered : FitWindowToArea(displays[0], 540, 1170)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Places, RememberedPlaceTest,
    ::testing::Values(PlaceCase{"on the first display", {100, 60, 400, 866}, true},
                      PlaceCase{"on the second display", {2200, 30, 400, 866}, true},
                      PlaceCase{"hanging off the bottom but grabbable", {100, 1000, 400, 866}, true},
                      PlaceCase{"right of every display", {3300, 30, 400, 866}, false},
                      PlaceCase{"left of every display", {-600, 30, 400, 866}, false},
                      PlaceCase{"above every display", {100, -900, 400, 866}, false},
                      PlaceCase{"below every display", {100, 1100, 400, 866}, false},
                      PlaceCase{"only a sliver on the left edge", {-390, 30, 400, 866}, false}),
    Numbered<PlaceCase>);

TEST(ChooseWindowPlace, WithNoDisplayToAskTheWantedSizeStands) {
  const WindowRect chosen = ChooseWindowPlace(540, 1170, WindowRect{10, 10, 400, 866}, {});
  EXPECT_EQ(chosen.width, 540);
  EXPECT_EQ(chosen.height, 1170);
}

class WindowPlaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("lagoon-window-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::string& text) { std::ofstream(dir_ / kWindowPlaceFileName, std::ios::binary) << text; }

  std::filesystem::path dir_;
};

TEST_F(WindowPlaceFileTest, WhatIsSavedIsReadBack) {
  const WindowRect place{-1200, 35, 466, 1010};
  ASSERT_TRUE(SaveWindowPlace(dir_, place).Ok());
  std::string problem;
  const std::optional<WindowRect> read = LoadWindowPlace(dir_, problem);
  EXPECT_EQ(problem, "");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, place);
}

TEST_F(WindowPlaceFileTest, NoFileIsNoPlaceAndNoProblem) {
  std::string problem = "left over";
  EXPECT_FALSE(LoadWindowPlace(dir_, problem).has_value());
  EXPECT_EQ(problem, "");
}

struct BadFileCase {
  const char* text;
  const char* says;  // part of the message, naming what is wrong
};

class BadWindowPlaceFileTest : public WindowPlaceFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadWindowPlaceFileTest, ABadFileIsAMessageNamingTheFileAndTheKey) {
  Write(GetParam().text);
  std::string problem;
  EXPECT_FALSE(LoadWindowPlace(dir_, problem).has_value());
  EXPECT_NE(problem.find((dir_ / kWindowPlaceFileName).string()), std::string::npos) << problem;
  EXPECT_NE(problem.find(GetParam().says), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadWindowPlaceFileTest,
    ::testing::Values(BadFileCase{"", "not JSON"}, BadFileCase{"{\"x\": 1, \"y\": 2,", "not JSON"},
                      BadFileCase{"[1, 2, 3, 4]", "not a JSON object"},
                      BadFileCase{"{\"x\": 1, \"y\": 2, \"width\": 400}", "\"height\" is missing"},
                      BadFileCase{"{\"x\": \"1\", \"y\": 2, \"width\": 400, \"height\": 800}", "\"x\" is not a whole number"},
                      BadFileCase{"{\"x\": 1.5, \"y\": 2, \"width\": 400, \"height\": 800}", "\"x\" is not a whole number"},
                      BadFileCase{"{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 800}", "\"width\" is 0"},
                      BadFileCase{"{\"x\": 1, \"y\": 2, \"width\": 400, \"height\": 99999999999}", "\"height\" is 99999999999"},
                      BadFileCase{"{\"x\": 1e300, \"y\": 2, \"width\": 400, \"height\": 800}", "\"x\" is not a whole number"}),
    Numbered<BadFileCase>);

TEST_F(WindowPlaceFileTest, AFolderInThePlaceOfTheFileIsAProblemNotACrash) {
  std::filesystem::create_directories(dir_ / kWindowPlaceFileName);
  std::string problem;
  EXPECT_FALSE(LoadWindowPlace(dir_, problem).has_value());
  EXPECT_NE(problem.find(kWindowPlaceFileName), std::string::npos) << problem;
}

}  // namespace
}  // namespace lagoon
