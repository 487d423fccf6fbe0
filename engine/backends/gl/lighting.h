// The scene's light and sky colours, which every frame hands the shaders in the Frame block.
#pragma once

#include "engine/base/vec.h"

namespace lagoon::lighting {

inline constexpr Vec3 kTowardsSun(0.35f, 0.85f, -0.4f);  // normalised when it is used
inline constexpr Vec4 kSunColor(0.85f, 0.82f, 0.76f, 1.0f);
inline constexpr Vec4 kAmbient(0.38f, 0.43f, 0.5f, 1.0f);
inline constexpr Vec3 kSkyTop(0.18f, 0.45f, 0.85f);
inline constexpr Vec3 kSkyHorizon(0.72f, 0.86f, 0.95f);  // also the clear colour of a frame with no camera

}  // namespace lagoon::lighting
