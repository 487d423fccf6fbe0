// AdBanner: whether the game wants the banner shown.
#include "game/ads/AdBanner.h"


namespace lagoon {

// Loading the ad and showing the view arrive with the ad placements.
void AdBanner::Show() { show = true; }

}  // namespace lagoon
