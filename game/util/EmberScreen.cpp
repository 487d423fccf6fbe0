// EmberScreen: the screen getters, read through the main camera.
#include "game/util/EmberScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

// Reports the screen size as whole pixels taken from the main camera on each call, with no cached
// value. Without a main camera every getter yields 0.
Vec2 MainCameraPixels(const Scene& scene) {
  const Camera* camera = Camera::Main(scene);
  return camera != nullptr ? camera->PixelSize() : Vec2(0.0f);
}

// Fractions are cut off, so 1079.6 becomes 1079. The upper bound keeps the value within int32_t,
// where the cast is defined.
int32_t ToPixels(float value) {
  // A screen of nonsense size counts as none.
  return std::isfinite(value) && value >= 0.0f && value < 1e9f ? static_cast<int32_t>(value) : 0;
}

}  // namespace

int32_t EmberScreen::ScreenWidth(const Scene& scene) { return ToPixels(MainCameraPixels(scene).x); }
int32_t EmberScreen::ScreenHeight(const Scene& scene) { return ToPixels(MainCameraPixels(scene).y); }

Vec2 EmberScreen::ScreenSize(const Scene& scene) {
  return Vec2(static_cast<float>(ScreenWidth(scene)), static_cast<float>(ScreenHeight(scene)));
}

// Independent of orientation: 1080 by 1920 and 1920 by 1080 both give 1920 here and 1080 from
// ScreenNarrow.
int32_t EmberScreen::ScreenWide(const Scene& scene) { return std::max(ScreenWidth(scene), ScreenHeight(scene)); }
int32_t EmberScreen::ScreenNarrow(const Scene& scene) { return std::min(ScreenWidth(scene), ScreenHeight(scene)); }

}  // namespace lagoon
