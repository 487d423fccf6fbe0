// The ad placements' components, with their field lists and the operations the game and
// scenario scripts may call.
#include "engine/scene/fields.h"
#include "game/ads/AdBanner.h"
#include "game/ads/AdInterstitial.h"
#include "game/ads/AdReward.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/game_components.h"

namespace lagoon {

namespace {

// Runtime facts the dump shows but no scene sets: read, never written back.
void StateBool(FieldVisitor& fields, std::string_view name, bool value) { fields.Bool(name, value, FieldKind::State); }

void DescribeUnits(FieldVisitor& fields, std::string& android_id, std::string& other_id) {
  fields.String("AD_ID_ANDROID", android_id, FieldKind::Setting);
  fields.String("AD_ID_IOS", other_id, FieldKind::Setting);
}

}  // namespace

void AdBanner::DescribeFields(FieldVisitor& fields) {
  DescribeUnits(fields, AD_ID_ANDROID, AD_ID_IOS);
  EnumField(fields, "Size", Size, FieldKind::Setting);
  EnumField(fields, "Positon", Positon, FieldKind::Setting);
  StateBool(fields, "bannerView", static_cast<bool>(bannerView));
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

void AdInterstitial::DescribeFields(FieldVisitor& fields) {
  DescribeUnits(fields, AD_ID_ANDROID, AD_ID_IOS);
  StateBool(fields, "OnClose", static_cast<bool>(OnClose));
  StateBool(fields, "interstitial", static_cast<bool>(interstitial));
  StateBool(fields, "loaded", IsLoaded());
  StateBool(fields, "showing", showing_);
}

void AdReward::DescribeFields(FieldVisitor& fields) {
  DescribeUnits(fields, AD_ID_ANDROID, AD_ID_IOS);
  StateBool(fields, "OnClose", static_cast<bool>(OnClose));
  StateBool(fields, "OnReward", static_cast<bool>(OnReward));
  StateBool(fields, "rewardedAd", static_cast<bool>(rewardedAd));
  StateBool(fields, "loaded", IsLoaded());
  StateBool(fields, "showing", showing_);
  int32_t failed = failed_loads_;
  fields.Int("failed_loads", failed, FieldKind::State);
}

void FoodChargeAdScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "FoodChargeAdObj", FoodChargeAdObj);
  ReferenceField(fields, "Reward", Reward);
  ReferenceField(fields, "AdOk", AdOk);
  ReferenceField(fields, "AdNo", AdNo);
  // The window and its face, as the player sees them.
  StateBool(fields, "open", IsOpen());
  StateBool(fields, "ad_ready_face", ShowsReadyFace());
}

void RegisterGameAdsComponents(ComponentRegistry& registry) {
  registry.Register<AdBanner>().Operation("Show", &AdBanner::Show).Operation("Hide", &AdBanner::Hide);
  registry.Register<AdInterstitial>().Operation("Request", &AdInterstitial::Request);
  registry.Register<AdReward>().Operation("Request", &AdReward::Request);
  registry.Register<FoodChargeAdScript>()
      .Operation("ReadyAd", &FoodChargeAdScript::ReadyAd)
      .Operation("PushWatchAd", &FoodChargeAdScript::PushWatchAd)
      .Operation("FoodChargeRewarded", &FoodChargeAdScript::FoodChargeRewarded)
      .Operation("CloseFoodChargeAd", &FoodChargeAdScript::CloseFoodChargeAd)
      .Operation("PushFoodChargeAdCloseButton", &FoodChargeAdScript::PushFoodChargeAdCloseButton);
}

}  // namespace lagoon
