// Where ads go on the screen: a banner's rectangle from its size and position, and the
// full-screen ad's close control. One layout serves the drawing and the pointer, so a press
// lands on what is drawn (or just around it, where it is drawn smaller than a finger).
#pragma once

#include "engine/ads/ad_types.h"
#include "engine/base/platform_info.h"

namespace lagoon {

// The screen of the device: its size, and its density from its dots per inch.
AdScreen AdScreenOf(const PlatformInfo& platform);

// A smart banner's height in dp for a screen `screen_height_dp` tall.
int32_t SmartBannerHeightDp(float screen_height_dp);

// The banner's rectangle in pixels; a banner wider than the screen is scaled down to fit.
AdRect BannerFrame(AdSize size, AdPosition position, const AdScreen& screen);

// The close control of a full-screen ad as drawn: a square in its top-right corner, a finger
// wide but never more than an eighth of the screen's width.
AdRect CloseControl(const AdScreen& screen);
// Where a press closes it: the drawn square, grown about its centre to at least 7 mm a side
// on the screen's density where the square is smaller.
AdRect CloseTarget(const AdScreen& screen);

}  // namespace lagoon
