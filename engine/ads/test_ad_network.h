// TestAdNetwork: the built-in ad network, the default. It serves clearly marked test ads,
// so the whole ad flow runs anywhere: it answers a load after a latency (in game time) with
// a fill or a failure as set, and draws what it serves over the game: a labelled banner at
// its size and position, and full-screen interstitials and rewarded videos with a close
// control. The video counts down; at its end the reward is earned, and closing it before
// earns nothing. Headless it draws nothing (no renderer asks) and behaves the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/base/slot_pool.h"

namespace lagoon {

// How the test network answers.
enum class AdFill {
  Fill,      // every load fills
  NoFill,    // every load fails: no ad to serve
  FailShow,  // loads fill, but full-screen ads fail to show
};

// "fill", "no-fill", "fail-show"; nothing for any other word.
std::optional<AdFill> ParseAdFill(std::string_view text);
const char* AdFillName(AdFill fill);

class TestAdNetwork final : public AdsSdk {
 public:
  static constexpr double kDefaultLatencySeconds = 1.0;
  static constexpr double kMaxLatencySeconds = 3600.0;  // beyond an hour is a typo
  static constexpr double kVideoSeconds = 5.0;          // a rewarded video's length

  void Initialize(Callback on_complete) override;
  bool Initialized() const override { return initialized_; }

  AdHandle CreateBanner(std::string_view unit_id, AdSize size, AdPosition position) override;
  AdHandle CreateInterstitial(std::string_view unit_id) override;
  AdHandle CreateRewarded(std::string_view unit_id) override;
  void Load(AdHandle ad, const AdRequest& request) override;
  void Show(AdHandle ad) override;
  void Hide(AdHandle ad) override;
  bool IsLoaded(AdHandle ad) const override;

  void Advance(double now_seconds) override;
  void CollectViews(const AdScreen& screen, std::vector<AdView>& out) const override;
  bool TakePointer(AdPointer kind, Vec2 screen_point, const AdScreen& screen) override;

  // [Settings] Take effect from the next answer on; a load under way keeps its due time.
  void SetFill(AdFill fill) { fill_ = fill; }
  AdFill Fill() const { return fill_; }
  // Clamped to 0 .. kMaxLatencySeconds.
  void SetLatency(double seconds);
  double Latency() const { return latency_; }

  // [The ad on screen] The full-screen ad showing, if any.
  struct Showing {
    AdKind kind = AdKind::Interstitial;
    double remaining_seconds = 0.0;  // of the video's countdown; 0 for an interstitial
  };
  std::optional<Showing> ShowingAd() const;
  // Closes the full-screen ad showing, as its close control does; false when none shows.
  bool CloseShowing();
  int LiveAds() const { return static_cast<int>(ads_.LiveCount()); }
  // The unit identifier the ad was created with; empty for none.
  std::string UnitOf(AdHandle ad) const;

 private:
  enum class State { Created, Loading, Loaded, Failed, Showing, Closed };
  struct Ad {
    AdKind kind = AdKind::Banner;
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Top;
    State state = State::Created;
    bool visible = false;        // a banner view, shown by the game
    double answer_at = 0.0;      // while Loading
    double shown_at = 0.0;       // while Showing
    bool reward_earned = false;  // the video has run to its end
  };

  AdHandle Create(AdKind kind, std::string_view unit_id, AdSize size, AdPosition position);
  void DestroyAd(AdHandle ad) override;
  const Ad* FindShowing(AdHandle* handle = nullptr) const;

  SlotPool<Ad, AdTag> ads_;
  AdFill fill_ = AdFill::Fill;
  double latency_ = kDefaultLatencySeconds;
  double now_ = 0.0;
  bool initialized_ = false;
  bool pointer_taken_ = false;    // a press on the full-screen ad, until it ends
  bool pressed_on_close_ = false;
};

}  // namespace lagoon
