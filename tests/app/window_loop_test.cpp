// The window loop on the headless window: steps per presented frame, what of the user's
// events reaches the game with and without a script, closing saves, screenshots, --stats and
// the failures to start.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/window_loop.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;
// What the manager logs when the app comes back from the background.
constexpr const char* kBackFromBackground = "アプリがバックグラウンドから復帰";

AppEvent Event(AppEventKind kind, bool value = false) {
  AppEvent event;
  event.kind = kind;
  event.value = value;
  return event;
}

// What the loop asked of its renderer; outlives the renderer, which the loop owns.
struct RenderLog {
  std::vector<double> frame_times;  // game time at each drawn frame
  std::vector<std::pair<int, int>> sizes;
  std::vector<PlayFrame> frames;    // each frame the loop placed
  // What the game saw at each drawn frame: its screen, the pointer and whether it is held.
  std::vector<Vec2> screens;
  std::vector<float> dpis;
  std::vector<Vec2> pointers;
  std::vector<bool> held;
};

// Draws nothing, seven draw calls a frame; reads back a 4 x 2 picture once a frame was drawn.
class RecordingRenderer final : public Renderer {
 public:
  explicit RecordingRenderer(RenderLog& log) : log_(log) {}
  void Resize(int width, int height) override { log_.sizes.emplace_back(width, height); }
  void SetFrame(const PlayFrame& frame) override { log_.frames.push_back(frame); }
  void Render(Scene& scene) override {
    log_.frame_times.push_back(scene.Clock().Time());
    log_.screens.push_back(scene.GetServices().platform.screen_size);
    log_.dpis.push_back(scene.GetServices().platform.dpi);
    const Input* input = scene.GetServices().input;
    log_.pointers.push_back(input != nullptr ? input->Position() : Vec2(-1.0f));
    log_.held.push_back(input != nullptr && input->GetMouseButton());
  }
  int DrawCalls() const override { return 7; }
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override {
    if (log_.frame_times.empty()) return false;
    width = 4;
    height = 2;
    rgba.assign(4 * 2 * 4, 255);
    return true;
  }

 private:
  RenderLog& log_;
};

class WindowLoopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    options_.session.assets_dir = LAGOON_ASSETS_DIR;
    options_.session.data_dir = data_dir_;
    options_.session.clock = kStartClock;
    options_.session.language_code = "en";
    backends_.create_renderer = [this](const std::filesystem::path&, Log&) -> Result<std::unique_ptr<Renderer>> {
      return std::unique_ptr<Renderer>(std::make_unique<RecordingRenderer>(render_log_));
    };
  }

  void UseScript(const std::string& text) {
    const std::filesystem::path file = data_dir_ / "run.scenario";
    std::ofstream(file) << text;
    options_.script = file.string();
  }
  // Runs the loop to its end; its exit code, and what it printed.
  int Run() {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunWindowLoop(options_, window_, backends_);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return code;
  }
  bool Saved() { return ReadStore()->GetInt("save") == 1; }

  Options options_;
  WindowBackends backends_;
  HeadlessWindow window_{kWidth, kHeight};
  RenderLog render_log_;
  std::string out_;
  std::string err_;
};

TEST_F(WindowLoopTest, FixedStepPlaysOneStepPerFrameUntilTheWindowClosesWhichSaves) {
  options_.fixed_step = true;
  options_.stats = true;
  window_.Post(Event(AppEventKind::Quit), 3);

  EXPECT_EQ(Run(), 0) << err_;
  EXPECT_EQ(window_.Presents(), 3);
  ASSERT_EQ(render_log_.frame_times.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(render_log_.frame_times[i], static_cast<double>(i + 1) / 60.0, 1e-9) << "frame " << i;
  EXPECT_EQ(render_log_.sizes, (std::vector<std::pair<int, int>>{{kWidth, kHeight}}));
  EXPECT_TRUE(Saved());
  EXPECT_NE(out_.find("frames: 3\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("draw calls per frame: 7.0 (max 7)"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("start-up to first frame: -1"), std::string::npos) << out_;
}

// The density the game lays out with: the display's, unless a phone's shape brings its own
// (scaled to the window), which the display must not overwrite.
TEST_F(WindowLoopTest, APhoneShapeKeepsItsDensityAndAPlainWindowTakesTheDisplays) {
  const DeviceProfile* notch = FindDeviceProfile("notch");
  ASSERT_NE(notch, nullptr);
  backends_.display_dpi = [] { return 96.0f; };
  for (const DeviceProfile* device : {static_cast<const DeviceProfile*>(nullptr), notch}) {
    SCOPED_TRACE(device != nullptr ? "notch" : "plain window");
    render_log_ = RenderLog{};
    HeadlessWindow window(540, 1170);
    options_.fixed_step = true;
    options_.session.device = device;
    window.Post(Event(AppEventKind::Quit), 3);
    EXPECT_EQ(RunWindowLoop(options_, window, backends_), 0);
    ASSERT_FALSE(render_log_.dpis.empty());
    const float expected = device != nullptr ? device->dpi * 540.0f / device->screen_size.x : 96.0f;
    EXPECT_FLOAT_EQ(render_log_.dpis.back(), expected);
  }
}

// A landscape window plays in a centred portrait frame: the game's screen is the frame, a
// press beside it touches nothing, and a press inside arrives in the frame's own pixels and
// follows the finger no further than the frame's edge.
TEST_F(WindowLoopTest, AWideWindowPlaysInACentredPortraitFrame) {
  HeadlessWindow wide(1600, 900);
  options_.fixed_step = true;
  auto pointer = [](AppEventKind kind, float x, float y) {
    AppEvent event = Event(kind);
    event.position = Vec2(x, y);
    return event;
  };
  wide.Post(pointer(AppEventKind::PointerDown, 100.0f, 450.0f), 1);  // on the left border
  wide.Post(pointer(AppEventKind::PointerUp, 100.0f, 450.0f), 2);
  wide.Post(pointer(AppEventKind::PointerDown, 800.0f, 450.0f), 3);  // inside the frame
  wide.Post(pointer(AppEventKind::PointerMove, 1500.0f, 950.0f), 4);  // dragged off to the right
  wide.Post(Event(AppEventKind::Quit), 6);

  // Taken whatever the outcome: a capture left running breaks the next test's.
  ::testing::internal::CaptureStderr();
  const int code = RunWindowLoop(options_, wide, backends_);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0) << err;
  const PlayFrame frame{547, 0, 506, 900};
  ASSERT_FALSE(render_log_.frames.empty());
  EXPECT_EQ(render_log_.frames.back(), frame);
  ASSERT_EQ(render_log_.screens.size(), 6u);
  for (const Vec2 screen : render_log_.screens) EXPECT_EQ(screen, Vec2(506.0f, 900.0f));
  EXPECT_FALSE(render_log_.held[1]) << "a press on the border reached the game";
  EXPECT_FALSE(render_log_.held[2]);
  EXPECT_TRUE(render_log_.held[3]);
  EXPECT_EQ(render_log_.pointers[3], Vec2(800.0f - 547.0f, 450.0f));
  EXPECT_EQ(render_log_.pointers[4], Vec2(506.0f, 900.0f));
}

struct LifecycleCase {
  const char* name;
  bool scripted;
  bool reaches_game;
};

class UsersLifecycle : public WindowLoopTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(UsersLifecycle, ReachesTheGameOnlyWhenNoScriptPlaysIt) {
  if (GetParam().scripted) {
    UseScript("frames 4\napp quit\n");
  } else {
    options_.fixed_step = true;
    window_.Post(Event(AppEventKind::Quit), 4);
  }
  AppEvent press = Event(AppEventKind::PointerDown);
  press.position = Vec2(kWidth / 2.0f, kHeight / 2.0f);
  window_.Post(press, 1);
  window_.Post(Event(AppEventKind::FocusChanged, false), 2);
  window_.Post(Event(AppEventKind::FocusChanged, true), 2);

  EXPECT_EQ(Run(), 0) << err_;
  EXPECT_EQ(err_.find(kBackFromBackground) != std::string::npos, GetParam().reaches_game) << err_;
}

INSTANTIATE_TEST_SUITE_P(Runs, UsersLifecycle,
                         ::testing::Values(LifecycleCase{"RealTime", false, true}, LifecycleCase{"Scripted", true, false}),
                         [](const ::testing::TestParamInfo<LifecycleCase>& param_info) { return param_info.param.name; });

TEST_F(WindowLoopTest, ClosingTheWindowEndsAScriptAndSaves) {
  UseScript("frames 600\n");
  window_.Post(Event(AppEventKind::Quit), 5);

  EXPECT_EQ(Run(), 0) << err_;
  EXPECT_EQ(window_.Presents(), 5);
  EXPECT_TRUE(Saved());
}

TEST_F(WindowLoopTest, AScriptThatEndsWithoutQuittingSavesNothingButTheFullscreenKeyStillWorks) {
  UseScript("frames 3\n");
  window_.Post(Event(AppEventKind::ToggleFullscreen), 1);

  EXPECT_EQ(Run(), 0) << err_;
  EXPECT_EQ(render_log_.frame_times.size(), 3u);
  EXPECT_TRUE(window_.Fullscreen());
  EXPECT_FALSE(Saved());
}

struct FpsKeyCase {
  const char* name;
  bool fps_option;  // --fps
  int key_presses;  // F3, one a frame
  bool shown;
};

class FpsKey : public WindowLoopTest, public ::testing::WithParamInterface<FpsKeyCase> {};

TEST_P(FpsKey, TheFrameRateTextIsShownByTheOptionAndTheKeyTogglesIt) {
  const std::filesystem::path dump = data_dir_ / "fps.json";
  UseScript("frames 4\ndump " + dump.string() + "\n");
  options_.session.show_fps = GetParam().fps_option;
  for (int i = 0; i < GetParam().key_presses; ++i) window_.Post(Event(AppEventKind::ToggleFps), i + 1);

  ASSERT_EQ(Run(), 0) << err_;
  const nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
  bool found = false;
  for (const auto& object : state["objects"]) {
    if (object["path"] != "Canvas/FpsText") continue;
    found = true;
    EXPECT_EQ(object["active"], GetParam().shown);
  }
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Keys, FpsKey,
                         ::testing::Values(FpsKeyCase{"hidden by default", false, 0, false},
                                           FpsKeyCase{"shown by the option", true, 0, true},
                                           FpsKeyCase{"shown by the key", false, 1, true},
                                           FpsKeyCase{"the key hides it again", false, 2, false},
                                           FpsKeyCase{"the key hides what the option showed", true, 1, false}),
                         testing_support::LabelName{});

struct ScreenshotCase {
  const char* name;
  const char* script;
  int exit_code;
  const char* error;  // on standard error; "" for none
  size_t images;
};

class Screenshot : public WindowLoopTest, public ::testing::WithParamInterface<ScreenshotCase> {};

TEST_P(Screenshot, ReadsTheDrawnFrameOrSaysWhyNot) {
  UseScript(GetParam().script);

  EXPECT_EQ(Run(), GetParam().exit_code) << err_;
  EXPECT_NE(err_.find(GetParam().error), std::string::npos) << err_;
  ASSERT_EQ(window_.Images().size(), GetParam().images);
  if (GetParam().images > 0) {
    EXPECT_EQ(window_.Images()[0].file, "shot.png");
    EXPECT_EQ(window_.Images()[0].width, 4);
    EXPECT_EQ(window_.Images()[0].height, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Screenshot,
    ::testing::Values(ScreenshotCase{"AfterAFrame", "frames 1\nscreenshot shot.png\n", 0, "", 1},
                      ScreenshotCase{"BeforeAnyFrame", "screenshot shot.png\n", 2,
                                     "run.scenario:1: cannot write \"shot.png\": no frame has been drawn to read", 0}),
    [](const ::testing::TestParamInfo<ScreenshotCase>& param_info) { return param_info.param.name; });

TEST_F(WindowLoopTest, ARendererThatCannotStartIsOneLineAndExitCodeOne) {
  backends_.create_renderer = [](const std::filesystem::path&, Log&) -> Result<std::unique_ptr<Renderer>> {
    return Fail("no GL here");
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(err_.find("lagoon: no GL here\n"), std::string::npos) << err_;
  EXPECT_EQ(window_.Presents(), 0);
}

// Missing or broken scene files are the player's input, as a bad script line is: exit code 2.
TEST_F(WindowLoopTest, ASceneThatDoesNotLoadIsOneLineAndExitCodeTwo) {
  options_.session.assets_dir = data_dir_ / "no-assets";
  EXPECT_EQ(Run(), 2);
  EXPECT_NE(err_.find("lagoon: "), std::string::npos) << err_;
  EXPECT_TRUE(render_log_.sizes.empty()) << "no renderer without a scene";
}

}  // namespace
}  // namespace lagoon::testing
