// EmberScreen: the screen getters of EmberExtension: the main camera's pixel size.
#pragma once

#include <cstdint>

#include "engine/base/vec.h"

namespace lagoon {

class Scene;

struct EmberScreen {
  // The main camera's size in pixels (the play screen); 0 without a main camera.
  static int32_t ScreenWidth(const Scene& scene);
  static int32_t ScreenHeight(const Scene& scene);
  static Vec2 ScreenSize(const Scene& scene);
  static int32_t ScreenWide(const Scene& scene);    // the larger of the two
  static int32_t ScreenNarrow(const Scene& scene);  // the smaller
};

}  // namespace lagoon
