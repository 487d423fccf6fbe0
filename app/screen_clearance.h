// Screen clearance: whether a piece of shown UI keeps clear of a phone screen's cut-outs and
// rounded corners, with the small margin that keeps a glow off the screen's edge, and whether
// two shown controls keep clear of each other.
#pragma once

#include <array>

#include "engine/base/platform_info.h"
#include "engine/base/vec.h"

namespace lagoon {

// What a UI object covers on the screen: its rectangle (corners in screen pixels, from the
// bottom-left, in RectTransform's order), or, for one the game turns, the circle that
// rectangle holds: a turning image is drawn round so that it covers the same whatever its angle.
struct UiFootprint {
  std::array<Vec2, 4> corners;
  bool round = false;
};

// The margin kept from the screen's rounded edge and from a cut-out, in pixels at the
// screen's density.
float ClearanceMargin(const PlatformInfo& platform);

// True when the footprint lies, margin included, inside the screen's rounded outline and
// outside every cut-out. A screen without rounded corners has no outline to keep from.
bool ClearOfScreenShape(const UiFootprint& footprint, const PlatformInfo& platform);

// The footprint's bounds on the screen, cut to `clip` (a scroll view's viewport); empty when
// nothing of it is left.
PixelRect FootprintBounds(const UiFootprint& footprint);
PixelRect ClipRect(const PixelRect& rect, const PixelRect& clip);

// True when the two rectangles share more than a sliver: edges that touch, or a pixel's
// rounding, do not count.
bool RectsOverlap(const PixelRect& a, const PixelRect& b);

}  // namespace lagoon
