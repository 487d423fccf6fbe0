// Where the tutorial points, as a table of step x screen x language: each arrow's point, found
// from its rectangle's world corners (so its turn counts), lies on its target through the
// whole bob, and each panel's card leaves its target, its own arrow and every other control
// shown (buttons, the banner, the friend points) free and stays on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ads/ad_layout.h"
#include "engine/base/play_frame.h"
#include "engine/mesh/mesh_library.h"
#include "engine/physics/physics.h"
#include "engine/platform/device_profile.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game_meshes.h"
#include "game/water/PointManagerScript.h"
#include "tests/game/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

constexpr uint32_t kWaterLayer = 1u << 8;
constexpr float kEatDistance = 1.0f;          // a fish aimed closer to the mouth is eaten
const Vec3 kThrowAboveWater(0.0f, 0.25f, 0.0f);  // where a throw aims, over the water hit
// The arrow's point in its picture: the head's apex, 20 pixels above the bottom of the 256
// (tools/make_sprites.py, draw_tutorial_arrow).
constexpr float kTipUpThePicture = 20.0f / 256.0f;

struct Box {
  Vec2 min{1e30f};
  Vec2 max{-1e30f};
  void Add(Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  bool Inside(const Box& o) const { return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.min.x << ", " << b.min.y << ")..(" << b.max.x << ", " << b.max.y << ")";
}

Box BoxOf(const RectTransform& rect) {
  Box box;
  for (const Vec3& corner : rect.WorldCorners()) box.Add(Vec2(corner));
  return box;
}

// Window sizes play in their portrait frame; a device is its own screen.
struct ScreenCase {
  const char* name;
  int width;
  int height;
  const char* device;  // or nullptr
};

const ScreenCase kScreens[] = {
    {"540x1170", 540, 1170, nullptr},   {"360x640", 360, 640, nullptr},     {"1600x900", 1600, 900, nullptr},
    {"3840x2160", 3840, 2160, nullptr}, {"2160x3840", 2160, 3840, nullptr}, {"notch", 1080, 2340, "notch"},
    {"tablet", 1536, 2048, "tablet"},
};

// A moment of the tutorial: its step, and what the player has opened meanwhile.
enum class Moment { Step0, Step1, Step2, Step3, Step4, Step4ToysOpen, Step5, Step6, Step7TricksOpen };

struct LayoutCase {
  std::string name;
  Moment moment;
  ScreenCase screen;
  const char* lang;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

std::vector<LayoutCase> AllCases() {
  static const std::pair<Moment, const char*> kMoments[] = {
      {Moment::Step0, "food button"},         {Moment::Step1, "water"},
      {Moment::Step2, "hand button"},         {Moment::Step3, "dolphin"},
      {Moment::Step4, "toy button"},          {Moment::Step4ToysOpen, "toys open"},
      {Moment::Step5, "ring"},                {Moment::Step6, "whistle button"},
      {Moment::Step7TricksOpen, "first trick"},
  };
  std::vector<LayoutCase> cases;
  for (const auto& [moment, moment_name] : kMoments) {
    for (const ScreenCase& screen : kScreens) {
      for (const char* lang : {"en", "ja"}) {
        cases.push_back({std::string(moment_name) + " " + screen.name + " " + lang, moment, screen, lang});
      }
    }
  }
  return cases;
}

int PanelOf(Moment moment) {
  switch (moment) {
    case Moment::Step0: return 0;
    case Moment::Step1: return 1;
    case Moment::Step2: return 2;
    case Moment::Step3: return 3;
    case Moment::Step4:
    case Moment::Step4ToysOpen: return 4;
    case Moment::Step5: return 5;
    case Moment::Step6: return 6;
    case Moment::Step7TricksOpen: return 7;
  }
  return -1;
}

class TutorialLayout : public MenuTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void LaunchOn(const ScreenCase& screen, const char* lang) {
    SessionOptions options;
    options.assets_dir = LAGOON_ASSETS_DIR;
    options.data_dir = data_dir_;
    options.clock = kStartClock;
    options.language_code = lang;
    const PlayFrame frame = screen.device != nullptr ? PlayFrame{0, 0, screen.width, screen.height}
                                                     : FitPlayFrame(screen.width, screen.height);
    options.screen_size = Vec2(static_cast<float>(frame.width), static_cast<float>(frame.height));
    if (screen.device != nullptr) {
      options.device = FindDeviceProfile(screen.device);
      ASSERT_NE(options.device, nullptr) << screen.device;
    }
    ManagerScript::friend_point = 0;
    LocalizeScript::ResetLanguage();
    Result<std::unique_ptr<Session>> session = Session::Create(options);
    ASSERT_TRUE(session) << session.Error();
    session_ = std::move(*session);
    Game().Step();
  }

  // Plays up to the moment: the steps the player reaches, as a player reaches them.
  void PlayTo(Moment moment) {
    Game().Wait(2.5);  // the entrance, and the first panel
    switch (moment) {
      case Moment::Step0: break;
      case Moment::Step1: ASSERT_EQ(Game().Click("ButtonFood"), ""); break;
      case Moment::Step2: ASSERT_TRUE(Manager().AdvanceTutorial(2).Ok()); break;
      case Moment::Step3:
        ASSERT_TRUE(Manager().AdvanceTutorial(2).Ok());
        ASSERT_EQ(Game().Click("ButtonHand"), "");
        break;
      case Moment::Step4: ASSERT_TRUE(Manager().AdvanceTutorial(4).Ok()); break;
      case Moment::Step4ToysOpen:
        ASSERT_TRUE(Manager().AdvanceTutorial(4).Ok());
        Game().Wait(1.1);
        ASSERT_EQ(Game().Click("ButtonToy"), "");
        break;
      case Moment::Step5:
        ASSERT_TRUE(Manager().AdvanceTutorial(4).Ok());
        ASSERT_EQ(Game().Click("ButtonToy"), "");
        ASSERT_EQ(Game().Click("ButtonBall"), "");
        break;
      case Moment::Step6: ASSERT_TRUE(Manager().AdvanceTutorial(6).Ok()); break;
      case Moment::Step7TricksOpen:
        ASSERT_TRUE(Manager().AdvanceTutorial(6).Ok());
        Game().Wait(1.1);
        ASSERT_EQ(Game().Click("ButtonWhistle"), "");
        break;
    }
    Game().Wait(1.1);
    ASSERT_EQ(ShownPanels(), std::to_string(PanelOf(moment)));
  }

  float Scale() { return GetScene().FindComponent<Canvas>()->scale_factor; }
  Box CanvasBox() { return BoxOf(*GetScene().FindComponent<Canvas>()->GetRectTransform()); }

  // The arrow's point: up from the middle of its bottom edge, whichever way it is turned.
  Vec2 TipOf(int panel) {
    const std::array<Vec3, 4> c = Panel(panel).FindChild("Arrow")->GetComponent<RectTransform>()->WorldCorners();
    const Vec2 bottom = Vec2(c[0] + c[3]) * 0.5f;
    const Vec2 top = Vec2(c[1] + c[2]) * 0.5f;
    return bottom + (top - bottom) * kTipUpThePicture;
  }
  Box ArrowBox(int panel) { return BoxOf(*Panel(panel).FindChild("Arrow")->GetComponent<RectTransform>()); }
  Box CardBox(int panel) { return BoxOf(*Panel(panel).FindChild("Card")->GetComponent<RectTransform>()); }

  // What the player can use or read besides the tutorial, by path: every button shown, the
  // friend points and the banner.
  std::vector<std::pair<std::string, Box>> ShownControls() {
    std::vector<std::pair<std::string, Box>> shown;
    for (GameObject* object : GetScene().AllObjects()) {
      if (!object->ActiveInHierarchy()) continue;
      const auto* rect = object->GetComponent<RectTransform>();
      if (rect == nullptr) continue;
      const bool control = object->GetComponent<Button>() != nullptr || object->Name() == "PointIcon" ||
                           object->Name() == "PointText";
      if (control) shown.emplace_back(object->Path(), BoxOf(*rect));
    }
    std::vector<AdView> views;
    Game().Ads().CollectViews(AdScreenOf(GetScene().GetServices().platform), views);
    for (const AdView& view : views) {
      Box box;
      box.Add(view.frame.min);
      box.Add(view.frame.max);
      shown.emplace_back("banner " + view.title, box);
    }
    return shown;
  }

  // Whether the arrow's point lies on what its step means, and that target's path (its
  // rectangle is left free by the card).
  struct Target {
    std::string path;  // a control, or empty for a target in the water
    Box box;           // on the screen
  };
  Target TargetOf(Moment moment) {
    const auto control = [&](const std::string& path) {
      return Target{path, BoxOf(*Object(path).GetComponent<RectTransform>())};
    };
    switch (moment) {
      case Moment::Step0: return control("Canvas/Command/ButtonFood");
      case Moment::Step2: return control("Canvas/Command/ButtonHand");
      case Moment::Step4: return control("Canvas/Command/ButtonToy");
      case Moment::Step4ToysOpen: return control("Canvas/Command/ButtonToySub/ButtonBall");
      case Moment::Step6: return control("Canvas/Command/ButtonWhistle");
      case Moment::Step7TricksOpen: return control("Canvas/Command/ButtonWhistleSub/ButtonTrick0");
      case Moment::Step1: return {"", ReachBox()};
      case Moment::Step3: return {"", DolphinBox()};
      case Moment::Step5: return {"", RingBox()};
    }
    return {};
  }

  const Camera& MainCamera() { return *Camera::Main(GetScene()); }
  Vec3 Mouth() { return Dolphin().Owner().FindChild("MouthPos")->Position(); }
  // The water a fish is eaten from: where a ray through the point meets the water, aimed a
  // little above it as a throw is, lies closer to the mouth than the eating distance.
  bool FishThereIsEaten(Vec2 screen) {
    RaycastHit hit;
    if (!Game().Physics().Raycast(MainCamera().ScreenPointToRay(screen), 1e9f, kWaterLayer, hit)) return false;
    return hit.object->Name() == "WaterSurface" && glm::distance(hit.point + kThrowAboveWater, Mouth()) < kEatDistance;
  }
  bool OnTheDolphin(Vec2 screen) {
    RaycastHit hit;
    return Game().Physics().Raycast(MainCamera().ScreenPointToRay(screen), 1e9f, PhysicsWorld::kAllLayers, hit) &&
           hit.object == &Dolphin().Owner();
  }
  // The screen boxes of the water within reach and of the dolphin, sampled on a grid.
  Box Sampled(bool (TutorialLayout::*inside)(Vec2)) {
    const Box screen = CanvasBox();
    Box box;
    const float step = 8.0f * Scale();
    for (float x = screen.min.x; x <= screen.max.x; x += step) {
      for (float y = screen.min.y; y <= screen.max.y; y += step) {
        if ((this->*inside)(Vec2(x, y))) box.Add(Vec2(x, y));
      }
    }
    return box;
  }
  Box ReachBox() { return Sampled(&TutorialLayout::FishThereIsEaten); }
  Box DolphinBox() { return Sampled(&TutorialLayout::OnTheDolphin); }
  // The ring's model box as the camera sees it.
  Box RingBox() {
    static const MeshData ring = [] {
      MeshLibrary library;
      RegisterEngineMeshes(library);
      RegisterGameMeshes(library);
      MeshData built;
      EXPECT_TRUE(library.Build("target_ring", built));
      return built;
    }();
    const GameObject& point = *GetScene().FindComponent<PointManagerScript>()->Point;
    Box box;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local((corner & 1) ? ring.bounds_max.x : ring.bounds_min.x,
                       (corner & 2) ? ring.bounds_max.y : ring.bounds_min.y,
                       (corner & 4) ? ring.bounds_max.z : ring.bounds_min.z);
      box.Add(Vec2(MainCamera().WorldToScreenPoint(Vec3(point.LocalToWorld() * Vec4(local, 1.0f)))));
    }
    return box;
  }

  // Checks the point on the target, for the arrow where it is now.
  void ExpectTipOnTarget(Moment moment, const Target& target, const std::string& when) {
    const int panel = PanelOf(moment);
    const Vec2 tip = TipOf(panel);
    switch (moment) {
      case Moment::Step1:
        EXPECT_TRUE(FishThereIsEaten(tip)) << when << ": the point " << tip.x << ", " << tip.y
                                           << " is not on water a fish is eaten from " << target.box;
        EXPECT_FALSE(OnTheDolphin(tip)) << when << ": the point is on the dolphin, not the water";
        break;
      case Moment::Step3:
        EXPECT_TRUE(OnTheDolphin(tip)) << when << ": the point " << tip.x << ", " << tip.y << " misses the dolphin "
                                       << target.box;
        break;
      default:
        EXPECT_TRUE(target.box.Contains(tip)) << when << ": the point " << tip.x << ", " << tip.y << " misses "
                                              << target.path << " " << target.box;
    }
  }

  // The card against the target, its own arrow, the other controls and the screen.
  void ExpectCardClear(int panel, const Target& target, const std::string& when) {
    const Box card = CardBox(panel);
    EXPECT_TRUE(card.Inside(CanvasBox())) << when << ": the card " << card << " leaves the screen " << CanvasBox();
    EXPECT_FALSE(card.Overlaps(target.box)) << when << ": the card " << card << " covers its target " << target.box;
    EXPECT_FALSE(card.Overlaps(ArrowBox(panel))) << when << ": the arrow " << ArrowBox(panel) << " lies on the card";
    for (const auto& [path, box] : ShownControls()) {
      EXPECT_FALSE(card.Overlaps(box)) << when << ": the card " << card << " covers " << path << " " << box;
    }
  }

  // Through one whole bob, a frame in five.
  void ExpectThroughTheBob(Moment moment, const std::string& where) {
    const int panel = PanelOf(moment);
    const Target target = TargetOf(moment);  // the targets stand still meanwhile
    for (int frame = 0; frame < 60; frame += 5) {
      const std::string when = where + " frame " + std::to_string(frame);
      ExpectTipOnTarget(moment, target, when);
      ExpectCardClear(panel, target, when);
      Game().Frames(5);
    }
  }
};

TEST_P(TutorialLayout, TheArrowPointsAtTheTargetAndTheCardLeavesTheControlsFree) {
  const LayoutCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchOn(c.screen, c.lang));
  ASSERT_NO_FATAL_FAILURE(PlayTo(c.moment));
  if (c.moment != Moment::Step5) {
    ExpectThroughTheBob(c.moment, "");
    return;
  }
  // The ring comes at random: each corner of the water it is placed in, at its full size.
  PointManagerScript& points = *GetScene().FindComponent<PointManagerScript>();
  for (const float x : {-2.3f, 2.3f}) {
    for (const float z : {-8.0f, -9.0f}) {
      points.Point->SetPosition(Vec3(x, 2.6f, z));
      Manager().SetTutorialSetPoint(points.Point->Position());
      Game().Step();
      ExpectThroughTheBob(c.moment, "ring at " + std::to_string(x) + ", " + std::to_string(z));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StepsScreensLanguages, TutorialLayout, ::testing::ValuesIn(AllCases()),
                         testing_support::LabelName());

}  // namespace
}  // namespace lagoon::testing
