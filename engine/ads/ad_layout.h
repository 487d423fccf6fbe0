// Where ads go on the screen: a banner's rectangle from its size and position, and the
// full-screen ad's close control. One layout serves the drawing and the pointer, so a press
// lands on exactly what is drawn.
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

// The close control of a full-screen ad: a square in its top-right corner.
AdRect CloseControl(const AdScreen& screen);

}  // namespace lagoon
