// The vocabulary of the ads SDK interface: ad handles, banner sizes and positions, the
// request, the events a network reports, and what a network that draws its own ads puts
// on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/id.h"
#include "engine/base/vec.h"

namespace lagoon {

enum class AdKind { Banner, Interstitial, Rewarded };

// A banner view or an ad object, as the network hands it out. Generational: once the ad is
// destroyed every copy of its handle names nothing, and calls with it do nothing.
struct AdTag;
using AdHandle = Id<AdTag>;

// A banner's size in density-independent pixels; a smart banner spans the screen's width
// and is as tall as the screen's height calls for.
struct AdSize {
  int32_t width_dp = 320;
  int32_t height_dp = 50;
  bool full_width = false;

  static constexpr AdSize Banner() { return AdSize{320, 50, false}; }
  static constexpr AdSize MediumRectangle() { return AdSize{300, 250, false}; }
  static constexpr AdSize SmartBanner() { return AdSize{0, 0, true}; }
  friend bool operator==(AdSize, AdSize) = default;
};

// Where a banner sits on the screen.
enum class AdPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
inline constexpr int32_t kAdPositionCount = 7;

// What a load asks the network for. The default request asks for nothing in particular.
struct AdRequest {};

enum class AdEventKind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };

const char* AdEventName(AdEventKind kind);  // "loaded", "failed to load", ...

// What the network reports about the reward; games may ignore it.
struct RewardItem {
  std::string type;
  double amount = 0.0;
};

struct AdEvent {
  AdHandle ad;
  AdEventKind kind = AdEventKind::Loaded;
  std::string message;  // why a load or a show failed
  RewardItem reward;    // EarnedReward only
};

// A rectangle in screen pixels, origin bottom-left.
struct AdRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  bool Empty() const { return !(max.x > min.x) || !(max.y > min.y); }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

// The screen a network lays its ads out on: its size in pixels and its density (pixels per
// density-independent pixel, dpi / 160).
struct AdScreen {
  Vec2 size{1080.0f, 2340.0f};
  float density = 2.625f;
  // The part of the screen nothing covers (notch, rounded corners): banners and the close
  // control keep inside it, as a phone's ads SDK places them. Empty: the whole screen.
  Vec2 safe_origin{0.0f};
  Vec2 safe_size{0.0f};
};

// One ad a network draws over the game this frame. Full-screen ads come with a close control.
struct AdView {
  AdKind kind = AdKind::Banner;
  AdRect frame;
  std::string title;   // "Test banner", ...
  std::string detail;  // the unit, the countdown, ...
  AdRect close;        // empty for a banner
  float progress = -1.0f;  // how far a video has played, 0 .. 1; below 0: no video
};

}  // namespace lagoon
