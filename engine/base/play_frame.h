// PlayFrame: the part of a window a portrait game plays in. A portrait drawable is all frame;
// a wider one gets a centred portrait strip, so the layout, the camera and touch never see
// a shape the game was not made for.
#pragma once

#include "engine/base/vec.h"

namespace lagoon {

// A rectangle of drawable pixels, origin bottom-left as GL and the input use.
struct PlayFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PlayFrame&) const = default;
};

// Width over height of the widest frame: a tall phone and 9:16 play full-window, anything
// wider is cut down to this.
inline constexpr float kWidestPortraitAspect = 9.0f / 16.0f;

// The frame inside a drawable of that size: the whole of it when it is no wider than
// kWidestPortraitAspect, else a strip of that aspect (at least a pixel) in the middle.
// Sizes below one pixel give an empty frame.
PlayFrame FitPlayFrame(int drawable_width, int drawable_height);

// Whether a drawable point lies inside the frame.
bool FrameContains(const PlayFrame& frame, Vec2 drawable_point);

// A drawable point in the frame's own pixels; points outside are clamped to its edge.
Vec2 ToFramePixels(const PlayFrame& frame, Vec2 drawable_point);

}  // namespace lagoon
