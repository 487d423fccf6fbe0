// AdBanner: the banner placement. Creates its banner view at scene start and loads it; the
// game says whether it wants the banner shown, and the view is visible once its ad has
// loaded and the game wants it. A failed load is retried after a random 47 to 79 seconds,
// one retry waiting at most: a failure while one waits leaves that one to run, so pauses
// and resumes on a network with no ads do not pile up retries. A resume after a pause loads
// a fresh ad at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ads/ad_types.h"
#include "engine/base/random.h"
#include "engine/scene/component.h"
#include "engine/time/scheduler.h"

namespace lagoon {

class ComponentRegistry;

class AdBanner : public Component {
  LAGOON_COMPONENT(AdBanner)

 public:
  enum class BannerSize : int32_t { SmartBanner = 0, MediumRectangle = 1, Banner = 2 };
  static constexpr int32_t kBannerSizeCount = 3;
  static constexpr float kRetryMinSeconds = 47.0f;
  static constexpr float kRetryMaxSeconds = 79.0f;

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void Show();                            // the game wants the banner visible
  void Hide();                            // the game wants it hidden
  bool IsShown() const { return show; }
  bool Visible() const;                   // on the screen now: loaded, and the view shown

  // The banner view's events.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad();
  void HandleOnAdOpened() {}
  void HandleOnAdClosed() {}

  // The wait before a retry: uniform over [47, 79] seconds, both ends included.
  static float RetryWait(Random& random);
  int32_t PendingRetries() const;  // 0 or 1

  std::string AD_ID_ANDROID;
  std::string AD_ID_IOS;
  BannerSize Size = BannerSize::Banner;
  AdPosition Positon = AdPosition::Top;
  AdHandle bannerView;
  AdSize bannerSize;
  bool show = false;
  bool loaded = false;
  bool landscape = false;
  Vec2 screen_dp{0.0f};
  int32_t requests = 0;  // loads asked of the SDK so far

 private:
  void Request();  // loads a new ad into the view, hidden until it has loaded
  void Reload();   // the timed retry after a failure
  void ShowView(bool shown);
  int32_t SettingInRange(std::string_view field, int32_t value, int32_t count) const;

  bool view_shown_ = false;  // what the SDK was last told
  Subscription retry_;  // the waiting retry, if any
};

}  // namespace lagoon
