// AdBanner: creating and loading the banner view, its visibility, the retries and the resume.
#include "game/ads/AdBanner.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/ads/AdUnit.h"

namespace lagoon {

namespace {

// In BannerSize order.
constexpr AdSize kBannerSizes[] = {AdSize::SmartBanner(), AdSize::MediumRectangle(), AdSize::Banner()};
// Start clamps the size setting to kBannerSizeCount and then indexes this array with it, so a
// shorter array would be read past its end.
static_assert(std::size(kBannerSizes) == AdBanner::kBannerSizeCount);

}  // namespace

void AdBanner::DescribeFields(FieldVisitor& fields) {
  DescribeUnits(fields, AD_ID_ANDROID, AD_ID_IOS);
  EnumField(fields, "Size", Size, FieldKind::Setting);
  EnumField(fields, "Positon", Positon, FieldKind::Setting);
  StateBool(fields, "bannerView", static_cast<bool>(bannerView));
  // The visitor gets a converted copy, so nothing it does to size_dp reaches bannerSize; pending
  // below is a copy too.
  Vec2 size_dp(static_cast<float>(bannerSize.width_dp), static_cast<float>(bannerSize.height_dp));
  fields.Vector2("bannerSize", size_dp, FieldKind::State);
  fields.Bool("show", show, FieldKind::State);
  fields.Bool("loaded", loaded, FieldKind::State);
  StateBool(fields, "visible", Visible());
  fields.Bool("landscape", landscape, FieldKind::State);
  fields.Vector2("screen_dp", screen_dp, FieldKind::State);
  fields.Int("requests", requests, FieldKind::State);
  int32_t pending = PendingRetries();
  fields.Int("pending_retries", pending, FieldKind::State);
}

void AdBanner::RegisterType(ComponentRegistry& registry) {
  registry.Register<AdBanner>().Operation("Show", &AdBanner::Show).Operation("Hide", &AdBanner::Hide);
}

// A scene setting outside 0 .. count-1 is named in the log and the nearest value used.
int32_t AdBanner::SettingInRange(std::string_view field, int32_t value, int32_t count) const {
  // With a count of 3, a value of 5 becomes 2 and -1 becomes 0, while 0 to 2 pass through without
  // a log line.
  const int32_t kept = std::clamp(value, 0, count - 1);
  if (kept != value) {
    GetScene().GetLog().Write(Owner().Path() + ": AdBanner." + std::string(field) + ": " + std::to_string(value) +
                              " is outside 0 to " + std::to_string(count - 1) + "; using " + std::to_string(kept));
  }
  return kept;
}

float AdBanner::RetryWait(Random& random) { return random.RangeInclusive(kRetryMinSeconds, kRetryMaxSeconds); }

void AdBanner::Start() {
  // Clamped before it is used as an index, since the scene can hold a number that no enumerator
  // has.
  bannerSize = kBannerSizes[SettingInRange("Size", static_cast<int32_t>(Size), kBannerSizeCount)];
  const auto position =
      static_cast<AdPosition>(SettingInRange("Positon", static_cast<int32_t>(Positon), kAdPositionCount));
  AdsSdk* sdk = AdsOf(*this);
  if (sdk != nullptr) {
    bannerView = sdk->CreateBanner(AdUnitFor(GetScene().GetServices().platform, AD_ID_ANDROID, AD_ID_IOS),
                                   bannerSize, position);
    // The listener is attached before the first load is asked for, so the result of that load has
    // a handler waiting.
    sdk->SetListener(bannerView, ListenerOf(*this));
  }
  Request();
  // Only the SDK's banner is seen; the scene's stand-in marks where it goes.
  if (Image* image = Owner().GetComponent<Image>()) image->SetEnabled(false);
}

void AdBanner::OnDestroy() {
  // Emptying the handle afterwards turns any later Request or ShowView into a no-op and makes
  // Visible false.
  if (AdsSdk* sdk = AdsOf(*this); sdk != nullptr && bannerView) sdk->Destroy(bannerView);
  bannerView = AdHandle{};
  view_shown_ = false;
}

void AdBanner::OnApplicationPause(bool paused) {
  // Only the resume acts. A retry already waiting is not cancelled and still makes its own request
  // when its time comes.
  if (!paused) Request();
}

void AdBanner::ShowView(bool shown) {
  AdsSdk* sdk = AdsOf(*this);
  if (sdk == nullptr || !bannerView) return;
  if (shown) {
    sdk->Show(bannerView);
  } else {
    sdk->Hide(bannerView);
  }
  // Reached only after the SDK has been told, so without an SDK or a view the flag keeps its old
  // value.
  view_shown_ = shown;
}

void AdBanner::Request() {
  AdsSdk* sdk = AdsOf(*this);
  if (sdk == nullptr || !bannerView) return;
  // Only loaded and the view are reset here. The game's wish in show is kept, so HandleOnAdLoaded
  // can bring the banner back without being asked again.
  loaded = false;
  ShowView(false);
  sdk->Load(bannerView, AdRequest{});
  ++requests;
}

void AdBanner::Show() {
  // The wish is recorded even with no ad loaded; HandleOnAdLoaded reads it later and calls Show
  // again.
  show = true;
  if (loaded) ShowView(true);
}

void AdBanner::Hide() {
  show = false;
  ShowView(false);
}

bool AdBanner::Visible() const { return bannerView && view_shown_ && loaded; }

void AdBanner::HandleOnAdLoaded() {
  // Must be set before Show is called below, because Show leaves the view hidden while loaded is
  // false.
  loaded = true;
  if (show) {
    Show();
  } else {
    Hide();
  }
}

void AdBanner::HandleOnAdFailedToLoad() { Reload(); }

void AdBanner::Reload() {
  if (retry_.Active()) return;  // the waiting retry asks soon enough
  const float wait = RetryWait(GetScene().Rng());
  // Request may fail in its turn and come back through HandleOnAdFailedToLoad, so the retries go
  // on with a new random wait each time.
  retry_ = GetScene().Timers().Timer(wait, [this] { Request(); }).AddTo(*this);
}

int32_t AdBanner::PendingRetries() const { return retry_.Active() ? 1 : 0; }

}  // namespace lagoon
