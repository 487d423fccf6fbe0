// Fuzzes a loaded scene at play: the input is scene files as scene_fuzz takes them; a scene
// that loads runs kFrames frames with presses, drags and releases on fixed screen points,
// a tap on the dolphin and clicks on the first UI objects, then shuts down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_temp_dir.h"
#include "tests/fuzz/scene_files.h"

namespace {

constexpr int kFrames = 30;
constexpr size_t kClicks = 3;

// The UI objects a player could click, first ones first.
std::vector<std::string> UiNames(lagoon::Scene& scene) {
  std::vector<std::string> names;
  for (lagoon::GameObject* object : scene.AllObjects()) {
    if (names.size() == kClicks) break;
    if (object->ActiveInHierarchy() && object->GetComponent<lagoon::RectTransform>() != nullptr) {
      names.push_back(object->Name());
    }
  }
  return names;
}

// Returns the frames it stepped.
int Play(lagoon::Session& session) {
  // The middle of the screen, a corner, and a point off it.
  session.Step();
  session.Press(lagoon::Vec2(540.0f, 1170.0f));
  session.Step();
  for (int i = 1; i <= 4; ++i) {
    session.Drag(lagoon::Vec2(540.0f + 40.0f * static_cast<float>(i), 1170.0f - 25.0f * static_cast<float>(i)));
    session.Step();
  }
  session.Release();
  session.Step();
  session.Press(lagoon::Vec2(0.0f, 0.0f));
  session.Step();
  session.ReleaseAt(lagoon::Vec2(-50.0f, 5000.0f));
  session.Step();
  int frames = 9;
  // A tap or click steps two frames, or none when there is no such object.
  if (session.Tap("Dolphin").empty()) frames += 2;
  for (const std::string& name : UiNames(session.GetScene())) {
    if (session.Click(name).empty()) frames += 2;
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lagoon::fuzz::KeepPicturesInside();
  const std::filesystem::path assets = lagoon::fuzz::TempDir() / "assets";
  lagoon::fuzz::WriteSceneFiles(assets, std::string_view(reinterpret_cast<const char*>(data), size));

  auto session = lagoon::fuzz::FreshSession(assets);
  if (!session) return 0;
  const int played = Play(**session);
  (*session)->Frames(kFrames - played);
  (*session)->GetScene().NotifyQuit();
  return 0;
}
