// Screen fitting: the camera's field of view against the screen's aspect, the safe area on
// the UI's root rectangle with its margins, and the frame-rate text.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/util/CameraFovControl.h"
#include "game/util/EmberExtension.h"
#include "game/util/FpsDisplayScript.h"
#include "game/util/SafeAreaScript.h"
#include "game/util/WaterDepthCamera.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Drives a small scene frame by frame and checks what follows the screen: the camera's angle, the
// UI root's anchors and the frame-rate text. Tests write the screen size, the safe area or the
// clock into the scene's services, and a Step lets the components notice the change. Some calls
// act without a Step, such as setting a new angle, reading a margin or resuming from a pause. The
// camera is found by its main tag, so removing the tag stands for a scene without a main camera.
// This frame length is shared by all the steps.
constexpr double kFrame = 1.0 / 60.0;

class ScreenFitTest : public ::testing::Test {
 protected:
  // The tag is what makes this the main camera for the screen getters and the safe area, and
  // several tests take it away again.
  ScreenFitTest() {
    GameObject& object = scene_.CreateObject("Main Camera");
    object.SetTag(Camera::kMainTag);
    camera_ = object.AddComponent<Camera>();
    fov_ = object.AddComponent<CameraFovControl>();
  }
  // Only stores the size; the components see it at the next Step.
  void Screen(Vec2 size) { scene_.GetServices().platform.screen_size = size; }

  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
  Camera* camera_ = nullptr;
  CameraFovControl* fov_ = nullptr;
};

struct FovCase {
  const char* name;
  Vec2 screen;
  float expected;
};

class FovTable : public ScreenFitTest, public ::testing::WithParamInterface<FovCase> {};

// The horizontal angle of the 9:16 reference is kept. At 60 degrees it is 35.983, and on 1080 x
// 2340, an aspect of 0.4615, showing that same width takes a vertical angle of 70.264.
TEST_P(FovTable, WidensOnlyScreensNarrowerThanTheReference) {
  Screen(GetParam().screen);
  scene_.Step(kFrame);
  EXPECT_NEAR(camera_->field_of_view, GetParam().expected, 2e-3f);
  // The wanted angle stays at 60 while only the camera's own angle is widened, so later fits don't
  // build on an already widened value.
  EXPECT_EQ(fov_->c_fov, 60.0f);
  EXPECT_FLOAT_EQ(fov_->c_current_aspect, GetParam().screen.x / GetParam().screen.y);
}

// The 16:9 row is the reference itself and the tablet is wider than it, so both keep 60 degrees.
INSTANTIATE_TEST_SUITE_P(Screens, FovTable,
                         ::testing::Values(FovCase{"19.5:9 phone", Vec2(1080, 2340), 70.264f},
                                           FovCase{"20:9 phone", Vec2(1080, 2400), 71.635f},
                                           FovCase{"16:9 phone", Vec2(1080, 1920), 60.0f},
                                           FovCase{"4:3 tablet", Vec2(1536, 2048), 60.0f}),
                         testing_support::LabelName{});

// The half angle's tangent is scaled by the aspect: tan(30) x 0.5625 = 0.3248, which is the
// tangent of 17.99, and twice that is 35.983.
TEST(FovConversion, HorizontalAndVerticalAreInverses) {
  EXPECT_NEAR(CameraFovControl::CalcHorizontalFOV(60.0f, 9.0f / 16.0f), 35.983f, 1e-3f);
  EXPECT_NEAR(CameraFovControl::CalcVerticalFOV(35.983f, 9.0f / 16.0f), 60.0f, 1e-3f);
}

TEST_F(ScreenFitTest, AnUnchangedScreenLeavesTheCameraAloneUntilSomethingChanges) {
  Screen(Vec2(1080, 2340));
  scene_.Step(kFrame);
  // Something else sets the camera: as long as nothing the fit depends on changes, it stays.
  camera_->field_of_view = 12.0f;
  scene_.Step(kFrame);
  // Asking for the angle already in force is no change, so the camera keeps 12.
  fov_->fieldOfView(60.0f);
  EXPECT_EQ(camera_->field_of_view, 12.0f);
  // A new screen, or a new wanted angle, is applied at once.
  Screen(Vec2(1080, 2400));
  scene_.Step(kFrame);
  EXPECT_NEAR(camera_->field_of_view, 71.635f, 2e-3f);
  fov_->fieldOfView(50.0f);
  // The expected value takes 50 degrees to its horizontal angle at the reference aspect and back
  // at the new one, 1080 / 2400 = 0.45. No Step comes before this check, so the setter itself must
  // apply the fit.
  EXPECT_NEAR(camera_->field_of_view, CameraFovControl::CalcVerticalFOV(
                                          CameraFovControl::CalcHorizontalFOV(50.0f, 9.0f / 16.0f), 0.45f),
              1e-4f);
  EXPECT_EQ(fov_->fov, 50.0f);
}

TEST_F(ScreenFitTest, ScreenGettersMeasureTheMainCamera) {
  Screen(Vec2(1080, 2340));
  EXPECT_EQ(EmberExtension::ScreenWidth(scene_), 1080);
  EXPECT_EQ(EmberExtension::ScreenHeight(scene_), 2340);
  // On this portrait screen the wide side is the height and the narrow side the width.
  EXPECT_EQ(EmberExtension::ScreenWide(scene_), 2340);
  EXPECT_EQ(EmberExtension::ScreenNarrow(scene_), 1080);
  // With no main camera the size is zero, not the platform's screen size.
  camera_->Owner().SetTag("Untagged");
  EXPECT_EQ(EmberExtension::ScreenSize(scene_), Vec2(0.0f));
}

TEST_F(ScreenFitTest, WaterCameraAsksForDepthOnce) {
  camera_->Owner().AddComponent<WaterDepthCamera>();
  // Makes sure the flag starts off, or the check after the step would prove nothing.
  ASSERT_FALSE(camera_->depth_texture);
  scene_.Step(kFrame);
  EXPECT_TRUE(camera_->depth_texture);
}

// The UI: a canvas one layout unit a pixel on a 1080 x 2340 screen, a safe area on its root.
class SafeAreaTest : public ScreenFitTest {
 protected:
  // The reference resolution equals the screen, so margins in layout units can be compared with
  // pixels directly. top_ has its anchors and pivot on the top edge, which makes its own top edge
  // follow the top of the root.
  SafeAreaTest() {
    Screen(Vec2(1080, 2340));
    GameObject& object = scene_.CreateObject("Canvas");
    root_ = object.AddComponent<RectTransform>();
    canvas_ = object.AddComponent<Canvas>();
    canvas_->reference_resolution = Vec2(1080, 2340);
    safe_ = object.AddComponent<SafeAreaScript>();
    GameObject& top = scene_.CreateObject("Top", &object);
    top_ = top.AddComponent<RectTransform>();
    top_->SetAnchorMin(Vec2(0.5f, 1.0f));
    top_->SetAnchorMax(Vec2(0.5f, 1.0f));
    top_->SetPivot(Vec2(0.5f, 1.0f));
    top_->SetSizeDelta(Vec2(200, 50));
  }
  // The rectangle is x, y, width and height with y counted from the bottom, so {0, 100, 1080,
  // 2140} covers heights 100 to 2240.
  void SafeArea(PixelRect area) { scene_.GetServices().platform.safe_area = area; }
  float TopEdge() const { return top_->WorldCorners()[1].y; }  // screen pixels

  RectTransform* root_ = nullptr;
  Canvas* canvas_ = nullptr;
  SafeAreaScript* safe_ = nullptr;
  RectTransform* top_ = nullptr;
};

TEST_F(SafeAreaTest, AFullScreenSafeAreaSpansTheScreenWithNoMargins) {
  SafeArea(PixelRect{0, 0, 1080, 2340});
  scene_.Step(kFrame);
  EXPECT_EQ(root_->AnchorMin(), Vec2(0.0f, 0.0f));
  EXPECT_EQ(root_->AnchorMax(), Vec2(1.0f, 1.0f));
  for (float margin : {safe_->MarginTop(), safe_->MarginBottom(), safe_->MarginLeft(), safe_->MarginRight()}) {
    EXPECT_FLOAT_EQ(margin, 0.0f);
  }
  EXPECT_FLOAT_EQ(TopEdge(), 2340.0f);
}

TEST_F(SafeAreaTest, ANotchedSafeAreaMovesTheUiInsideIt) {
  SafeArea(PixelRect{0, 100, 1080, 2140});
  scene_.Step(kFrame);
  // Anchors are fractions of the screen: the area's bottom and top edges divided by the height of
  // 2340.
  EXPECT_NEAR(root_->AnchorMin().y, 100.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(root_->AnchorMax().y, 2240.0f / 2340.0f, 1e-6f);
  EXPECT_EQ(root_->AnchorMin().x, 0.0f);
  EXPECT_EQ(root_->AnchorMax().x, 1.0f);
  EXPECT_NEAR(safe_->MarginBottom(), 100.0f, 1e-3f);
  // The top margin is what remains above the area, 2340 - 2240 = 100.
  EXPECT_NEAR(safe_->MarginTop(), 100.0f, 1e-3f);
  EXPECT_NEAR(safe_->Size().y, 2140.0f, 1e-3f);
  // What hangs from the top of the UI now hangs from the top of the safe area.
  EXPECT_NEAR(TopEdge(), 2240.0f, 1e-3f);
}

// No frame runs here, so the getter has to apply the safe area itself before it can answer; the
// flag records that it did.
TEST_F(SafeAreaTest, ReadingAMarginBeforeTheFirstFrameAppliesTheSafeArea) {
  SafeArea(PixelRect{0, 100, 1080, 2140});
  EXPECT_FALSE(safe_->ApplySafeAreaFlag);
  EXPECT_NEAR(safe_->MarginTop(), 100.0f, 1e-3f);
  EXPECT_TRUE(safe_->ApplySafeAreaFlag);
}

// A NaN in the position and an infinite height are both refused: the anchors and the stored
// rectangle keep the last finite values. The refusal doesn't block later frames, and the next
// finite area is applied as usual.
TEST_F(SafeAreaTest, ANotFiniteSafeAreaIsIgnoredAndTriedAgainNextFrame) {
  SafeArea(PixelRect{0, 100, 1080, 2140});
  scene_.Step(kFrame);
  const Vec2 anchor_min = root_->AnchorMin();
  SafeArea(PixelRect{0, std::numeric_limits<float>::quiet_NaN(), 1080, 2140});
  scene_.Step(kFrame);
  EXPECT_EQ(root_->AnchorMin(), anchor_min);
  EXPECT_EQ(safe_->safeareaRect, (PixelRect{0, 100, 1080, 2140}));
  SafeArea(PixelRect{0, 50, 1080, std::numeric_limits<float>::infinity()});
  scene_.Step(kFrame);
  EXPECT_EQ(root_->AnchorMin(), anchor_min);
  SafeArea(PixelRect{0, 50, 1080, 2240});
  scene_.Step(kFrame);
  EXPECT_NEAR(safe_->MarginBottom(), 50.0f, 1e-3f);
}

// The screen getters give zero without a main camera, and an area divided by zero would not be
// finite. The fit is put off with its flag still false, the root keeps a finite position, and the
// first frame after the tag returns applies it.
TEST_F(SafeAreaTest, WithoutAMainCameraTheSafeAreaWaitsForOne) {
  camera_->Owner().SetTag("Untagged");
  SafeArea(PixelRect{0, 100, 1080, 2140});
  scene_.Step(kFrame);
  EXPECT_FALSE(safe_->ApplySafeAreaFlag);
  EXPECT_EQ(root_->AnchorMin(), Vec2(0.0f));
  EXPECT_TRUE(std::isfinite(root_->Owner().Position().x) && std::isfinite(root_->Owner().Position().y));
  camera_->Owner().SetTag(Camera::kMainTag);
  scene_.Step(kFrame);
  EXPECT_NEAR(safe_->MarginBottom(), 100.0f, 1e-3f);
}

// Screen and safe area halve together, so the anchor fractions stay the same. What shows the refit
// is the stored screen size and the top edge, now at 50 + 1070 = 1120 pixels.
TEST_F(SafeAreaTest, ResizingTheScreenRefitsOnTheNextFrame) {
  SafeArea(PixelRect{0, 100, 1080, 2140});
  scene_.Step(kFrame);
  Screen(Vec2(540, 1170));
  SafeArea(PixelRect{0, 50, 540, 1070});
  scene_.Step(kFrame);
  EXPECT_EQ(safe_->screenSize, Vec2(540, 1170));
  EXPECT_NEAR(TopEdge(), 1120.0f, 1e-3f);
}

TEST_F(SafeAreaTest, StartSwitchesOnTheInactiveActiveObjects) {
  GameObject& hidden = scene_.CreateObject("Hidden");
  hidden.SetActive(false);
  GameObject& shown = scene_.CreateObject("Shown");
  // The list may hold an empty handle, which is passed over, and an object that is already active
  // stays so.
  safe_->ActiveObjects = {Handle<GameObject>(&hidden), Handle<GameObject>(&shown), Handle<GameObject>()};
  scene_.Step(kFrame);
  EXPECT_TRUE(hidden.ActiveSelf());
  EXPECT_TRUE(shown.ActiveSelf());
}

TEST_F(SafeAreaTest, ResumingReappliesEvenAnUnchangedSafeArea) {
  SafeArea(PixelRect{0, 100, 1080, 2140});
  scene_.Step(kFrame);
  // Someone moves the anchors; only a forced fit (on resume) puts them back.
  root_->SetAnchorMin(Vec2(0.0f));
  // An ordinary frame sees the same safe area as before and leaves the moved anchors alone.
  scene_.Step(kFrame);
  EXPECT_EQ(root_->AnchorMin(), Vec2(0.0f));
  scene_.NotifyPause(true);
  EXPECT_EQ(root_->AnchorMin(), Vec2(0.0f));
  // Pausing changes nothing; the fit runs inside the resume notification, before any further
  // frame.
  scene_.NotifyPause(false);
  EXPECT_NEAR(root_->AnchorMin().y, 100.0f / 2340.0f, 1e-6f);
}

TEST_F(ScreenFitTest, FrameRateIsShownTwiceASecond) {
  double real = 0.0;
  // The clock reads the local variable by reference, so each addition in the loop moves real time
  // on together with the scene.
  scene_.GetServices().real_time = [&real] { return real; };
  GameObject& object = scene_.CreateObject("FpsText");
  Text* text = object.AddComponent<Text>();
  auto* display = object.AddComponent<FpsDisplayScript>();
  display->text = Handle<Text>(text);
  std::vector<int> shown_at;
  // 120 frames at 60 a second are two seconds, which is room for four displays half a second
  // apart.
  for (int frame = 0; frame < 120; ++frame) {
    real += kFrame;
    text->text.clear();  // so each frame shows whether it wrote the text
    scene_.Step(kFrame);
    if (text->text.empty()) continue;
    shown_at.push_back(frame);
    // Each display shows the rate measured since the one before, as a plain number.
    EXPECT_NEAR(std::stod(text->text), 60.0, 2.5) << "frame " << frame << ": " << text->text;
    EXPECT_EQ(text->text.find_first_not_of("0123456789."), std::string::npos) << text->text;
  }
  ASSERT_EQ(shown_at.size(), 4u);
  // Half a second is 30 frames; one frame of slack allows for rounding in the summed frame times.
  for (size_t i = 1; i < shown_at.size(); ++i) EXPECT_NEAR(shown_at[i] - shown_at[i - 1], 30, 1);
  EXPECT_NEAR(display->fps, 60.0f, 2.5f);
  // The count starts again at each display, otherwise it would have reached 120 by now.
  EXPECT_LT(display->frameCount, 31);
}

}  // namespace
}  // namespace lagoon
