// TestAdNetwork: answering loads in game time, showing and closing full-screen ads, the
// video's countdown and reward, and what it draws and which presses it takes.
#include "engine/ads/test_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ad_layout.h"

namespace lagoon {

namespace {

// Frame steps summed in floating point land a hair short of round times.
constexpr double kTimeSlack = 1e-6;

// The return after the switch serves a value outside the enumerators; each named kind returns
// inside it.
const char* TitleOf(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Test banner";
    case AdKind::Interstitial: return "Test interstitial";
    case AdKind::Rewarded: return "Test rewarded video";
  }
  return "Test ad";
}

}  // namespace

// Matches the whole word, case included, and accepts exactly the words AdFillName gives, so a
// setting written out reads back the same.
std::optional<AdFill> ParseAdFill(std::string_view text) {
  if (text == "fill") return AdFill::Fill;
  if (text == "no-fill") return AdFill::NoFill;
  if (text == "fail-show") return AdFill::FailShow;
  return std::nullopt;
}

const char* AdFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Fill: return "fill";
    case AdFill::NoFill: return "no-fill";
    case AdFill::FailShow: return "fail-show";
  }
  return "fill";
}

void TestAdNetwork::Initialize(Callback on_complete) {
  // Set before the callback runs, so code inside it already sees Initialized() as true. The
  // callback runs within this call, not on a later Advance.
  initialized_ = true;
  if (on_complete) on_complete();
}

void TestAdNetwork::SetLatency(double seconds) {
  // NaN would pass through clamp, and a due time made from it would never compare as reached.
  // Infinity takes the default too, not the maximum: 5000 gives 3600, -2 gives 0, infinity gives
  // 1.
  latency_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxLatencySeconds) : kDefaultLatencySeconds;
}

AdHandle TestAdNetwork::Create(AdKind kind, std::string_view unit_id, AdSize size, AdPosition position) {
  const AdHandle handle = ads_.Allocate();
  // The slot was allocated just above, so Find's result is used without a null check.
  Ad& ad = *ads_.Find(handle);
  ad.kind = kind;
  ad.unit = std::string(unit_id);
  ad.size = size;
  ad.position = position;
  return handle;
}

AdHandle TestAdNetwork::CreateBanner(std::string_view unit_id, AdSize size, AdPosition position) {
  return Create(AdKind::Banner, unit_id, size, position);
}

AdHandle TestAdNetwork::CreateInterstitial(std::string_view unit_id) {
  // Size and position are placeholders for a full-screen ad: CollectViews gives it the whole
  // screen.
  return Create(AdKind::Interstitial, unit_id, AdSize{}, AdPosition::Center);
}

AdHandle TestAdNetwork::CreateRewarded(std::string_view unit_id) {
  return Create(AdKind::Rewarded, unit_id, AdSize{}, AdPosition::Center);
}

void TestAdNetwork::DestroyAd(AdHandle ad) {
  if (ads_.Holds(ad)) ads_.Free(ad.Index());
}

void TestAdNetwork::Load(AdHandle handle, const AdRequest& /*request*/) {
  Ad* ad = ads_.Find(handle);
  // Loading is refused only while the ad shows. From any other state it starts over, so a loaded
  // ad stops counting as loaded, and a visible banner leaves the screen, until the new answer.
  if (ad == nullptr || ad->state == State::Showing) return;
  ad->state = State::Loading;
  // Counted from the time of the last Advance: at 10 s with a latency of 1 the answer is due at
  // 11. Even with zero latency it waits for the next Advance.
  ad->answer_at = now_ + latency_;
}

bool TestAdNetwork::IsLoaded(AdHandle handle) const {
  const Ad* ad = ads_.Find(handle);
  return ad != nullptr && ad->state == State::Loaded;
}

// Returns the first match, which is also the only one: Show refuses a second full-screen ad, and
// banners never enter the Showing state.
const TestAdNetwork::Ad* TestAdNetwork::FindShowing(AdHandle* handle) const {
  for (uint32_t i = 0; i < ads_.Size(); ++i) {
    if (!ads_.LiveAt(i) || ads_[i].state != State::Showing) continue;
    if (handle != nullptr) *handle = ads_.IdAt(i);
    return &ads_[i];
  }
  return nullptr;
}

void TestAdNetwork::Show(AdHandle handle) {
  Ad* ad = ads_.Find(handle);
  if (ad == nullptr) return;
  // A banner only records the wish to be seen, whatever its load state. CollectViews draws it once
  // it is loaded, so Show may come before the load is answered.
  if (ad->kind == AdKind::Banner) {
    ad->visible = true;
    return;
  }
  auto fail = [&](const char* why) { Post(AdEvent{handle, AdEventKind::FailedToShow, why, {}}); };
  if (ad->state != State::Loaded) return fail("the ad is not loaded");
  // The ad stays Loaded here, so it can be shown once the other one closes. The FailShow case
  // below uses the ad up instead, and it needs a new Load.
  if (FindShowing() != nullptr) return fail("another ad is showing");
  if (fill_ == AdFill::FailShow) {
    ad->state = State::Failed;
    return fail("the test network is set to fail showing");
  }
  ad->state = State::Showing;
  ad->shown_at = now_;
  // A closed ad can be loaded and shown again under the same handle, so the flag from its last
  // showing must go or the video would pay nothing.
  ad->reward_earned = false;
  Post(AdEvent{handle, AdEventKind::Opening, {}, {}});
}

void TestAdNetwork::Hide(AdHandle handle) {
  if (Ad* ad = ads_.Find(handle); ad != nullptr && ad->kind == AdKind::Banner) ad->visible = false;
}

void TestAdNetwork::Advance(double now_seconds) {
  now_ = now_seconds;
  for (uint32_t i = 0; i < ads_.Size(); ++i) {
    if (!ads_.LiveAt(i)) continue;
    Ad& ad = ads_[i];
    const AdHandle handle = ads_.IdAt(i);
    if (ad.state == State::Loading && now_ + kTimeSlack >= ad.answer_at) {
      // Only NoFill fails a load; FailShow fills here like Fill and takes effect in Show.
      if (fill_ == AdFill::NoFill) {
        ad.state = State::Failed;
        Post(AdEvent{handle, AdEventKind::FailedToLoad, "no fill", {}});
      } else {
        ad.state = State::Loaded;
        Post(AdEvent{handle, AdEventKind::Loaded, {}, {}});
      }
    } else if (ad.state == State::Showing && ad.kind == AdKind::Rewarded && !ad.reward_earned &&
               now_ + kTimeSlack >= ad.shown_at + kVideoSeconds) {
      // The ad stays Showing until it is closed, so this flag keeps the reward to one event per
      // showing. A video shown at 20 s earns it on the first Advance at 25 s or later; one closed
      // earlier is no longer Showing and misses this branch.
      ad.reward_earned = true;
      Post(AdEvent{handle, AdEventKind::EarnedReward, {}, RewardItem{"reward", 1.0}});
    }
  }
}

std::optional<TestAdNetwork::Showing> TestAdNetwork::ShowingAd() const {
  const Ad* ad = FindShowing();
  if (ad == nullptr) return std::nullopt;
  Showing showing;
  showing.kind = ad->kind;
  // An interstitial, or a video whose reward is earned, keeps the default of 0. A video shown at
  // 20 s has 3 s left at 22 s.
  if (ad->kind == AdKind::Rewarded && !ad->reward_earned) {
    showing.remaining_seconds = std::max(0.0, ad->shown_at + kVideoSeconds - now_);
  }
  return showing;
}

std::string TestAdNetwork::UnitOf(AdHandle handle) const {
  const Ad* ad = ads_.Find(handle);
  return ad != nullptr ? ad->unit : std::string();
}

bool TestAdNetwork::CloseShowing() {
  AdHandle handle;
  if (FindShowing(&handle) == nullptr) return false;
  // Closed is not Loaded, so showing this ad again takes another Load first.
  ads_.Find(handle)->state = State::Closed;
  // Ends a press under way, since the ad that took it is gone; its later moves and release are
  // then not taken.
  pointer_taken_ = false;
  Post(AdEvent{handle, AdEventKind::Closed, {}, {}});
  return true;
}

void TestAdNetwork::CollectViews(const AdScreen& screen, std::vector<AdView>& out) const {
  for (uint32_t i = 0; i < ads_.Size(); ++i) {
    if (!ads_.LiveAt(i)) continue;
    const Ad& ad = ads_[i];
    // Both conditions are needed: Show sets visible, while only an answered load makes the state
    // Loaded.
    if (ad.kind != AdKind::Banner || !ad.visible || ad.state != State::Loaded) continue;
    AdView view;
    view.frame = BannerFrame(ad.size, ad.position, screen);
    view.title = TitleOf(ad.kind);
    view.detail = ad.size.full_width ? "smart banner" : std::to_string(ad.size.width_dp) + " x " +
                                                            std::to_string(ad.size.height_dp);
    out.push_back(std::move(view));
  }
  // Full-screen ads cover the banners.
  const Ad* showing = FindShowing();
  if (showing == nullptr) return;
  AdView view;
  view.kind = showing->kind;
  view.frame = AdRect{Vec2(0.0f), screen.size};
  view.title = TitleOf(showing->kind);
  if (showing->kind == AdKind::Rewarded) {
    // ShowingAd() cannot be empty here, as FindShowing has just found an ad and nothing has
    // changed since.
    const double left = ShowingAd()->remaining_seconds;
    // Rounds up so the count stays above 0 until the end: 4.2 s reads 5. The slack keeps a hair
    // over 3 s from reading 4.
    view.detail = left > 0.0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left - kTimeSlack))) + " s"
                             : "Reward earned";
    // The share already played: 3 s left of 5 gives 0.4.
    view.progress = static_cast<float>(1.0 - left / kVideoSeconds);
  } else {
    view.detail = "Close it to go back to the game";
  }
  view.close = CloseControl(screen);
  out.push_back(std::move(view));
}

bool TestAdNetwork::TakePointer(AdPointer kind, Vec2 screen_point, const AdScreen& screen) {
  switch (kind) {
    case AdPointer::Down: {
      // Only a full-screen ad covers the game; a test banner is a picture, and the game's
      // presses on that strip stay the game's.
      pointer_taken_ = FindShowing() != nullptr;
      // Remembers where the press began. Closing needs both press and release on the close target,
      // so sliding onto it or off it does not close the ad.
      pressed_on_close_ = pointer_taken_ && CloseTarget(screen).Contains(screen_point);
      return pointer_taken_;
    }
    case AdPointer::Move: return pointer_taken_;
    case AdPointer::Up: {
      if (!pointer_taken_) return false;
      pointer_taken_ = false;
      if (pressed_on_close_ && CloseTarget(screen).Contains(screen_point)) CloseShowing();
      // Still taken after closing the ad, so the release that closed it does not reach the game.
      return true;
    }
    case AdPointer::Cancel: {
      // Ends the press without closing anything, even if it began on the close control.
      const bool taken = pointer_taken_;
      pointer_taken_ = false;
      return taken;
    }
  }
  return false;
}

}  // namespace lagoon
