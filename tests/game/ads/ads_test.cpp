// The ad placements and the food refill offer in the running game, on the test ad network:
// the banner's visibility, retries and resume; the interstitial's and the rewarded video's
// request, show, reward, close and release rules; the offer's faces and refill; and the
// test ad taking the presses meant for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/ads/ad_layout.h"
#include "engine/base/random.h"
#include "game/ads/AdBanner.h"
#include "game/ads/AdInterstitial.h"
#include "game/ads/AdReward.h"
#include "game/ads/FoodChargeAdScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

// Fixture for every scene-based test here. The accessors search the scene on each call and
// dereference the result unchecked, so none may be used once its component has been destroyed.
// Tests drive time themselves through Step and Wait, and nothing loads, retries or closes between
// those calls.
class AdsTest : public GameTest {
 protected:
  // Launches with the test network set up first, then runs the first frame.
  Session& Start(AdFill fill = AdFill::Fill, double latency = 1.0) {
    // The order matters: the components make their first requests in the first Step, so the fill
    // and latency have to be on the network before it. Set afterwards, they would miss the
    // banner's first request.
    Launch();
    Ads().SetFill(fill);
    Ads().SetLatency(latency);
    Game().Step();
    return Game();
  }
  TestAdNetwork& Ads() { return Game().Ads(); }
  AdBanner& Banner() { return *GetScene().FindComponent<AdBanner>(); }
  AdReward& Reward() { return *GetScene().FindComponent<AdReward>(); }
  AdInterstitial& Interstitial() { return *GetScene().FindComponent<AdInterstitial>(); }
  FoodChargeAdScript& Offer() { return *GetScene().FindComponent<FoodChargeAdScript>(); }
  // The offer keeps asking for a video each frame; tests of the placement alone stop it.
  void StopTheOffer() { Offer().Owner().SetActive(false); }
  // Asks the network what it would draw on the current screen, rather than asking the banner
  // component. Tests compare this with Banner().Visible(), so a flag that changes without the view
  // following it is caught.
  int BannersDrawn() {
    std::vector<AdView> views;
    Ads().CollectViews(AdScreenOf(GetScene().GetServices().platform), views);
    int banners = 0;
    for (const AdView& v : views) banners += v.kind == AdKind::Banner ? 1 : 0;
    return banners;
  }
  // A loaded rewarded ad, the offer's per-frame requests stopped.
  void LoadVideo() {
    // If the offer already has a video loading, Request() does nothing and that load is the one
    // waited for. The extra 0.1 s lets the answer be delivered, which happens in a frame after the
    // latency ends. A failed assertion here leaves only this helper, not the test that called it.
    StopTheOffer();
    Reward().Request();
    Game().Wait(Ads().Latency() + 0.1);
    ASSERT_TRUE(Reward().IsLoaded());
  }
};

// [Banner] -----------------------------------------------------------------------------

struct BannerCase {
  const char* label;
  // The two flags before the expectations are actions: Hide() right after start-up, and Show()
  // once the ad is in.
  bool hide_before_load;
  bool show_after_load;
  // The three expectations are read at 0.5 s, at 1.1 s, and after the optional late Show().
  bool visible_before_load;
  bool visible_after_load;
  bool visible_at_end;
};

class BannerVisibility : public AdsTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerVisibility, FollowsWhatTheGameWantsOnceItsAdHasLoaded) {
  const BannerCase& c = GetParam();
  Start();
  ASSERT_TRUE(Banner().IsShown()) << "the manager asks for the banner at start-up";
  if (c.hide_before_load) Banner().Hide();
  // With the default latency of 1.0 s, this looks at the banner halfway through its load; the 0.6
  // s wait further down brings the total to 1.1 s, just past the answer.
  Game().Wait(0.5);
  EXPECT_EQ(Banner().Visible(), c.visible_before_load);
  EXPECT_FALSE(Banner().loaded);
  Game().Wait(0.6);
  EXPECT_TRUE(Banner().loaded);
  EXPECT_EQ(Banner().Visible(), c.visible_after_load);
  EXPECT_EQ(BannersDrawn(), c.visible_after_load ? 1 : 0);
  if (c.show_after_load) Banner().Show();
  // No frame runs between Show() and this check, so a loaded banner has to appear within the call
  // itself.
  EXPECT_EQ(Banner().Visible(), c.visible_at_end);
  EXPECT_EQ(BannersDrawn(), c.visible_at_end ? 1 : 0);
}

// The third row traced: Hide() comes first, the ad still loads at 1.0 s but stays unseen, then
// Show() reveals it at once, giving false, false, true. The labels feed the test names, which
// gtest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Table, BannerVisibility,
                         ::testing::Values(BannerCase{"shown before it loads", false, false, false, true, true},
                                           BannerCase{"hidden before it loads", true, false, false, false, false},
                                           BannerCase{"hidden then shown after", true, true, false, false, true}),
                         testing_support::LabelName{});

TEST_F(AdsTest, HidingALoadedBannerTakesItOffTheScreen) {
  Start();
  Game().Wait(1.2);
  ASSERT_TRUE(Banner().Visible());
  Banner().Hide();
  EXPECT_FALSE(Banner().Visible());
  EXPECT_EQ(BannersDrawn(), 0);
  EXPECT_TRUE(Banner().loaded) << "hiding keeps the ad";
}

TEST_F(AdsTest, AFailedBannerThenAResumeRequestsAtOnceAndAgainWhenTheRetryIsDue) {
  Start(AdFill::NoFill);
  Game().Wait(1.2);
  EXPECT_EQ(Banner().requests, 1);
  EXPECT_EQ(Banner().PendingRetries(), 1);
  EXPECT_FALSE(Banner().Visible());

  // Filling starts only after the first request has failed, so a retry is already pending when the
  // resume makes its own request.
  Ads().SetFill(AdFill::Fill);
  GetScene().NotifyPause(true);
  EXPECT_EQ(Banner().requests, 1) << "pausing does nothing";
  GetScene().NotifyPause(false);
  EXPECT_EQ(Banner().requests, 2) << "the resume requests at once";
  Game().Wait(1.2);
  EXPECT_TRUE(Banner().Visible());

  // The failure's own retry is still pending and asks again when its wait ends.
  Game().Wait(AdBanner::kRetryMaxSeconds);
  // Start-up, resume and retry make three. The retry's wait began before the resume, so a further
  // kRetryMaxSeconds is enough to reach its end whatever length was drawn.
  EXPECT_EQ(Banner().requests, 3);
  EXPECT_EQ(Banner().PendingRetries(), 0);
  Game().Wait(1.2);
  EXPECT_TRUE(Banner().Visible()) << "the fresh ad shows once it has loaded";
}

TEST_F(AdsTest, PausesAndResumesWithNoAdsLeaveOneRetryWaiting) {
  Start(AdFill::NoFill);
  Game().Wait(1.2);
  ASSERT_EQ(Banner().PendingRetries(), 1);
  // Ten cycles of 1.2 s take 12 s, far less than the shortest retry wait of 47 s. The pending
  // retry therefore cannot fire inside the loop, and each new request comes from a resume.
  for (int cycle = 0; cycle < 10; ++cycle) {
    GetScene().NotifyPause(true);
    GetScene().NotifyPause(false);
    Game().Wait(1.2);  // the resume's request fails too
    EXPECT_EQ(Banner().PendingRetries(), 1) << cycle;
  }
  // One request at start-up plus one for each of the ten resumes.
  EXPECT_EQ(Banner().requests, 11);
  // One chain of retries, a request every 47 to 79 seconds: two or three in 160 s.
  const int32_t before = Banner().requests;
  // About 12 s of the pending wait are already spent. With the shortest waits, requests come after
  // roughly 35, 83 and 131 s, which is three; with the longest, after roughly 67 and 147 s, which
  // is two. A second chain of retries running alongside would push the count past that.
  Game().Wait(160.0);
  EXPECT_GE(Banner().requests - before, 2);
  EXPECT_LE(Banner().requests - before, 3);
  EXPECT_EQ(Banner().PendingRetries(), 1) << "it keeps retrying";
}

TEST_F(AdsTest, BannerRetriesWaitBetween47And79SecondsOfGameTime) {
  // Zero latency leaves the gap between two requests equal to the drawn wait plus a few frames of
  // delivery.
  Start(AdFill::NoFill, 0.0);
  std::vector<double> request_times;
  int32_t seen = Banner().requests;
  request_times.push_back(GetScene().Clock().Time());
  // Four request times give three gaps to check. Stepping one frame at a time records each request
  // in the frame it happens.
  while (request_times.size() < 4) {
    Game().Step();
    if (Banner().requests != seen) {
      seen = Banner().requests;
      request_times.push_back(GetScene().Clock().Time());
    }
    // Three waits of at most 79 s end by about 237 s, so 400 s is reached only if the retries
    // stop. Without this bound the loop would never end in that case.
    ASSERT_LT(GetScene().Clock().Time(), 400.0) << "the banner stopped retrying";
  }
  for (size_t i = 1; i < request_times.size(); ++i) {
    const double gap = request_times[i] - request_times[i - 1];
    // The failure arrives one frame after the request, the retry's request in a frame of its own.
    EXPECT_GE(gap, AdBanner::kRetryMinSeconds) << i;
    EXPECT_LE(gap, AdBanner::kRetryMaxSeconds + 3 * Session::kFrameSeconds) << i;
  }
}

TEST(BannerRetryWait, IsUniformOver47To79SecondsBothEndsIncluded) {
  // Fixed seeds make the draws the same on each run, so the statistical checks below cannot fail
  // by chance from one run to the next.
  for (uint64_t seed : {1u, 2u, 12345u}) {
    Random random(seed);
    float low = 1e9f;
    float high = -1e9f;
    double sum = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
      const float wait = AdBanner::RetryWait(random);
      ASSERT_GE(wait, 47.0f) << seed;
      ASSERT_LE(wait, 79.0f) << seed;
      low = std::min(low, wait);
      high = std::max(high, wait);
      sum += wait;
    }
    // The range is 32 s wide, so about 31 of the 20000 draws should fall within 0.05 s of each
    // end. The expected mean is (47 + 79) / 2 = 63, and its standard error is about 0.07, well
    // inside the 0.5 allowed.
    EXPECT_LT(low, 47.05f) << "the whole range is used";
    EXPECT_GT(high, 78.95f);
    EXPECT_NEAR(sum / kDraws, 63.0, 0.5) << "uniform: centred";
  }
  Random a(7);
  Random b(7);
  EXPECT_EQ(AdBanner::RetryWait(a), AdBanner::RetryWait(b)) << "the same seed waits the same";
}

TEST_F(AdsTest, ADestroyedBannerTakesItsViewWithIt) {
  Start();
  Game().Wait(1.2);
  ASSERT_EQ(BannersDrawn(), 1);
  // The offer may hold a rewarded ad of its own, so the test checks that the count drops by one
  // rather than reaching a fixed number.
  const int live = Ads().LiveAds();
  GetScene().DestroyImmediate(Banner().Owner());
  EXPECT_EQ(Ads().LiveAds(), live - 1);
  EXPECT_EQ(BannersDrawn(), 0);
}

TEST_F(AdsTest, ABannerSettingOutOfRangeIsNamedInTheLogAndTheNearestUsed) {
  // Launch() is used instead of Start() because the settings are read in the first frame; they
  // have to be changed before that Step.
  Launch();
  Banner().Size = static_cast<AdBanner::BannerSize>(7);
  Banner().Positon = static_cast<AdPosition>(-3);
  Game().Step();
  const auto& lines = Game().GetLog().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ads/Banner: AdBanner.Size: 7 is outside 0 to 2; using 2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ads/Banner: AdBanner.Positon: -3 is outside 0 to 6; using 0"),
            lines.end());
  // The size 7 was brought down to 2, which gives the standard banner size, and a view was still
  // created: a bad setting is corrected and does not cost the banner.
  EXPECT_EQ(Banner().bannerSize, AdSize::Banner());
  EXPECT_TRUE(Banner().bannerView);
}

struct UnitCase {
  const char* label;
  bool is_android;
  const char* banner_unit;
  const char* rewarded_unit;
};

class AdUnitChoice : public AdsTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AdUnitChoice, EachPlacementUsesThePlatformsUnit) {
  Launch();
  // The platform flag is set before the first Step because the units are picked when the ads are
  // requested.
  GetScene().GetServices().platform.is_android = GetParam().is_android;
  Game().Step();
  Game().Step();  // the offer has asked for its video
  EXPECT_EQ(Ads().UnitOf(Banner().bannerView), GetParam().banner_unit);
  EXPECT_EQ(Ads().UnitOf(Reward().rewardedAd), GetParam().rewarded_unit);
}

INSTANTIATE_TEST_SUITE_P(Table, AdUnitChoice,
                         ::testing::Values(UnitCase{"android", true, "test-unit/android/banner",
                                                    "test-unit/android/rewarded"},
                                           UnitCase{"other platform", false, "test-unit/other/banner",
                                                    "test-unit/other/rewarded"}),
                         testing_support::LabelName{});

// [Rewarded and interstitial] ------------------------------------------------------------

TEST_F(AdsTest, ARewardedRequestWhileLoadingOrLoadedDoesNothingAndAfterACloseMakesANewAd) {
  Start();
  StopTheOffer();
  Reward().Request();
  const AdHandle first = Reward().rewardedAd;
  ASSERT_TRUE(first);
  // Counted while the first ad is loading. An extra ad made by either repeated Request() would
  // raise the number even if the handle stayed the same.
  const int live = Ads().LiveAds();
  Reward().Request();  // loading
  EXPECT_EQ(Reward().rewardedAd, first);
  Game().Wait(1.2);
  ASSERT_TRUE(Reward().IsLoaded());
  Reward().Request();  // loaded
  EXPECT_EQ(Reward().rewardedAd, first);
  EXPECT_EQ(Ads().LiveAds(), live);
  EXPECT_TRUE(Reward().IsLoaded()) << "the loaded ad was not replaced";

  // Empty actions are allowed. The Step that follows is needed before CloseAd(), since the ad goes
  // on screen in a frame and not inside Show().
  Reward().Show({}, {});
  Game().Step();
  // CloseAd() returns an empty string when it closed an ad and a message when it could not, so
  // empty means success here and in the tests below.
  ASSERT_TRUE(Game().CloseAd().empty());
  EXPECT_FALSE(Reward().rewardedAd) << "the close releases";
  Reward().Request();
  EXPECT_TRUE(Reward().rewardedAd);
  EXPECT_NE(Reward().rewardedAd, first);
}

TEST_F(AdsTest, AFailedRewardedLoadReleasesAndNothingLoadsUntilTheNextRequest) {
  Start(AdFill::NoFill);
  // With the offer running, its own requests would fill the placement again and hide whether the
  // placement retries by itself.
  StopTheOffer();
  Reward().Request();
  Game().Wait(1.2);
  EXPECT_FALSE(Reward().rewardedAd);
  Ads().SetFill(AdFill::Fill);
  // Three times the latency: a request made by the placement itself would have loaded by now.
  Game().Wait(3.0);
  EXPECT_FALSE(Reward().rewardedAd) << "no retry of its own";
  Reward().Request();
  Game().Wait(1.2);
  EXPECT_TRUE(Reward().IsLoaded());
}

struct Counts {
  int reward = 0;
  int close = 0;
  // Records the sequence of the calls, which the two counters cannot show.
  std::vector<std::string> order;
};

TEST_F(AdsTest, ShowingARewardedAdThatIsNotLoadedRunsNeitherAction) {
  Start();
  StopTheOffer();
  Counts counts;
  auto show = [&] {
    Reward().Show([&] { ++counts.reward; }, [&] { ++counts.close; });
  };
  show();  // no ad at all
  Reward().Request();
  show();  // loading
  // A Show() that comes too early must not keep its actions, or they would run later for a video
  // that some other caller shows.
  EXPECT_FALSE(Reward().OnReward);
  EXPECT_FALSE(Reward().OnClose);
  EXPECT_FALSE(Ads().ShowingAd());
  // Long enough for the load to finish and a whole video to play, so a show that was merely
  // postponed would be noticed.
  Game().Wait(1.2 + TestAdNetwork::kVideoSeconds);
  EXPECT_EQ(counts.reward, 0);
  EXPECT_EQ(counts.close, 0);
}

TEST_F(AdsTest, AVideoWatchedToItsEndRewardsThenCloses) {
  Start();
  LoadVideo();
  Counts counts;
  Reward().Show([&] { counts.order.push_back("reward"); }, [&] { counts.order.push_back("close"); });
  Game().Step();
  EXPECT_TRUE(Reward().OnReward);
  // WatchAd() runs the frames of the video itself and returns after the close, so both actions
  // have run by the next line.
  ASSERT_TRUE(Game().WatchAd().empty());
  EXPECT_EQ(counts.order, (std::vector<std::string>{"reward", "close"}));
  EXPECT_FALSE(Reward().rewardedAd);
  EXPECT_FALSE(Reward().OnReward) << "released: the actions are forgotten";
}

TEST_F(AdsTest, AVideoClosedWithoutTheRewardRunsOnlyTheCloseAction) {
  Start();
  LoadVideo();
  Counts counts;
  Reward().Show([&] { ++counts.reward; }, [&] { ++counts.close; });
  // Stops one second short of the end, where the reward is given. After the close another full
  // video length passes, to show that the reward does not arrive late.
  Game().Wait(TestAdNetwork::kVideoSeconds - 1.0);
  ASSERT_TRUE(Game().CloseAd().empty());
  Game().Wait(TestAdNetwork::kVideoSeconds);
  EXPECT_EQ(counts.reward, 0);
  EXPECT_EQ(counts.close, 1);
  EXPECT_FALSE(Reward().rewardedAd);
}

TEST_F(AdsTest, AFailedShowReleasesWithoutEitherAction) {
  // With FailShow the ad loads normally, as LoadVideo() asserts, and fails only when it is shown.
  Start(AdFill::FailShow);
  LoadVideo();
  Counts counts;
  Reward().Show([&] { ++counts.reward; }, [&] { ++counts.close; });
  Game().Step();
  EXPECT_FALSE(Reward().rewardedAd);
  EXPECT_FALSE(Reward().OnReward);
  EXPECT_FALSE(Reward().OnClose);
  EXPECT_FALSE(Ads().ShowingAd());
  Game().Wait(TestAdNetwork::kVideoSeconds);
  EXPECT_EQ(counts.reward, 0);
  EXPECT_EQ(counts.close, 0);
}

TEST_F(AdsTest, TheInterstitialRunsItsCloseActionOnceAndIsReleased) {
  Start();
  int closes = 0;
  // This action raises the same counter as the later one, so the final count of 1 also proves that
  // this one was dropped.
  Interstitial().Show([&] { ++closes; });  // none loaded: nothing, ever
  Interstitial().Request();
  const AdHandle first = Interstitial().interstitial;
  Interstitial().Request();
  EXPECT_EQ(Interstitial().interstitial, first) << "a request while loading does nothing";
  Game().Wait(1.2);
  ASSERT_TRUE(Interstitial().IsLoaded());
  Interstitial().Show([&] { ++closes; });
  Game().Step();
  ASSERT_TRUE(Ads().ShowingAd());
  EXPECT_EQ(Ads().ShowingAd()->kind, AdKind::Interstitial);
  ASSERT_TRUE(Game().CloseAd().empty());
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(Interstitial().interstitial);
  EXPECT_FALSE(Interstitial().OnClose);
}

TEST_F(AdsTest, AFailedInterstitialLoadIsReleasedSilently) {
  Start(AdFill::NoFill);
  Interstitial().Request();
  Game().Wait(1.2);
  EXPECT_FALSE(Interstitial().interstitial);
  EXPECT_FALSE(Interstitial().IsLoaded());
}

// [The refill offer] -----------------------------------------------------------------------

struct FaceCase {
  const char* label;
  AdFill fill;
  bool ready_face;
};

class OfferFaces : public AdsTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(OfferFaces, TheOfferOpensOnTheFaceOfWhetherAVideoIsReady) {
  Start(GetParam().fill);
  Game().Wait(1.5);  // the offer keeps a video loading from its first frame
  Manager().ViewAdFoodMeterWindow();
  EXPECT_TRUE(Offer().IsOpen());
  EXPECT_EQ(Offer().ShowsReadyFace(), GetParam().ready_face);
  // AdNo is the object of the face without a video, so it has to be active exactly when the ready
  // face is not.
  EXPECT_EQ(Offer().AdNo->ActiveSelf(), !GetParam().ready_face);
}

INSTANTIATE_TEST_SUITE_P(Table, OfferFaces,
                         ::testing::Values(FaceCase{"a video is ready", AdFill::Fill, true},
                                           FaceCase{"no video", AdFill::NoFill, false}),
                         testing_support::LabelName{});

TEST_F(AdsTest, TheFaceIsChosenOnlyWhenTheOfferOpens) {
  Start();
  Offer().ReadyAd();  // on the first frames no video has loaded yet
  ASSERT_FALSE(Offer().ShowsReadyFace());
  Game().Wait(1.5);
  ASSERT_TRUE(Reward().IsLoaded());
  EXPECT_FALSE(Offer().ShowsReadyFace()) << "it does not switch while open";
  Offer().PushFoodChargeAdCloseButton();
  Offer().ReadyAd();
  EXPECT_TRUE(Offer().ShowsReadyFace());
}

TEST_F(AdsTest, TheOfferWaitsTwiceAsLongAfterEachFailedVideoUpToAMinute) {
  constexpr double kLatency = 0.25;  // each load is seen for a few frames before it fails
  Start(AdFill::NoFill, kLatency);
  std::vector<double> request_times;
  AdHandle last;
  auto look = [&] {
    // A new handle means a new request. The latency of 0.25 s keeps each handle in place for
    // several frames, so a look once per frame cannot miss one.
    if (Reward().rewardedAd && !(Reward().rewardedAd == last)) {
      last = Reward().rewardedAd;
      request_times.push_back(GetScene().Clock().Time());
    }
  };
  // Replaces Game().Wait() here because look() has to run after each single frame.
  auto wait = [&](double seconds) {
    const double end = GetScene().Clock().Time() + seconds;
    while (GetScene().Clock().Time() < end) {
      Game().Step();
      look();
    }
  };
  look();  // the first frame's request
  wait(200.0);
  // The waits add up to 183 s, and eight loads of 0.25 s bring that to 185 s. The next request
  // would come about 60 s later, so the 200 s window holds exactly nine requests: the first and
  // one after each wait.
  const std::vector<double> waits = {1, 2, 4, 8, 16, 32, 60, 60};
  ASSERT_EQ(request_times.size(), waits.size() + 1);
  for (size_t i = 0; i < waits.size(); ++i) {
    // The failure is delivered in the frame after its answer, the next request up to a frame late.
    const double gap = request_times[i + 1] - request_times[i] - kLatency;
    EXPECT_GE(gap, waits[i]) << i;
    EXPECT_LE(gap, waits[i] + 3 * Session::kFrameSeconds) << i;
  }

  // A video that fills ends the run of failures.
  Ads().SetFill(AdFill::Fill);
  // The longest wait that can still be pending, plus a second for the request to load.
  Game().Wait(FoodChargeAdScript::kRetryMaxSeconds + 1.0);
  ASSERT_TRUE(Reward().IsLoaded());
  EXPECT_EQ(Reward().FailedLoads(), 0);
  // Switched before the close because the next request follows the close within a frame, and that
  // request has to fail.
  Ads().SetFill(AdFill::NoFill);
  Reward().Show({}, {});
  Game().Step();
  ASSERT_TRUE(Game().CloseAd().empty());
  const double closed = GetScene().Clock().Time();
  request_times.clear();
  // Catches a request already made in the frame of the close, before wait() steps any further.
  look();
  wait(5.0);
  ASSERT_GE(request_times.size(), 2u);
  EXPECT_LE(request_times[0] - closed, Session::kFrameSeconds + 1e-9) << "after a close a new video is asked for at once";
  EXPECT_NEAR(request_times[1] - request_times[0] - kLatency, FoodChargeAdScript::kRetryFirstSeconds,
              3 * Session::kFrameSeconds)
      << "the first failure after a fill waits a second again";
}

struct RetryWaitCase {
  const char* label;
  int32_t failures;
  double seconds;
};

class OfferRetryWait : public ::testing::TestWithParam<RetryWaitCase> {};

TEST_P(OfferRetryWait, DoublesFromASecondUpToAMinute) {
  EXPECT_DOUBLE_EQ(FoodChargeAdScript::RetryWait(GetParam().failures), GetParam().seconds);
}

// The wait is 2 to the power of failures minus one, capped: six failures give 32 s, and seven
// would give 64 s but are held to 60 s. The rows for 5000 and the largest int32_t check that the
// doubling cannot overflow, and a negative count waits like zero.
INSTANTIATE_TEST_SUITE_P(Table, OfferRetryWait,
                         ::testing::Values(RetryWaitCase{"no failure", 0, 0.0}, RetryWaitCase{"one", 1, 1.0},
                                           RetryWaitCase{"two", 2, 2.0}, RetryWaitCase{"three", 3, 4.0},
                                           RetryWaitCase{"six", 6, 32.0}, RetryWaitCase{"seven", 7, 60.0},
                                           RetryWaitCase{"eight", 8, 60.0}, RetryWaitCase{"many", 5000, 60.0},
                                           RetryWaitCase{"most", std::numeric_limits<int32_t>::max(), 60.0},
                                           RetryWaitCase{"negative", -1, 0.0}),
                         testing_support::LabelName{});

TEST_F(AdsTest, WatchingTheOfferedVideoFillsTheMeterAndClosesTheOffer) {
  Start();
  Game().Wait(1.5);
  // Starts nearly empty, so only the reward can bring the meter to 1.0 in this short time.
  Manager().SetFoodMeter(0.05f);
  Manager().ViewAdFoodMeterWindow();
  ASSERT_TRUE(Offer().ShowsReadyFace());
  Offer().PushWatchAd();
  Game().Step();
  EXPECT_TRUE(Offer().IsOpen()) << "open while the video plays";
  ASSERT_TRUE(Game().WatchAd().empty());
  EXPECT_FLOAT_EQ(Manager().FoodMeter.Value(), 1.0f);
  EXPECT_FALSE(Offer().IsOpen());
  // Exactly one log line, so the reward was handled once and not repeated at the close.
  EXPECT_EQ(std::count(Game().GetLog().Lines().begin(), Game().GetLog().Lines().end(), "FoodChargeRewarded"), 1);
}

TEST_F(AdsTest, AVideoClosedEarlyLeavesTheMeterAndTheOfferAsTheyWere) {
  Start();
  Game().Wait(1.5);
  Manager().SetFoodMeter(0.05f);
  Manager().ViewAdFoodMeterWindow();
  Offer().PushWatchAd();
  Game().Wait(2.0);
  // Read just before the close because the meter refills by itself while the video plays; a value
  // from before the video would differ by more than the tolerance.
  const float meter = Manager().FoodMeter.Value();
  ASSERT_TRUE(Game().CloseAd().empty());
  EXPECT_NEAR(Manager().FoodMeter.Value(), meter, 0.002f);  // a refill tick at most
  EXPECT_TRUE(Offer().IsOpen());
  Offer().PushWatchAd();  // the new video is still loading: nothing happens
  Game().Step();
  EXPECT_FALSE(Ads().ShowingAd());
}

TEST_F(AdsTest, WatchWithNoVideoLoadedDoesNothing) {
  Start(AdFill::NoFill);
  Game().Wait(1.5);
  Manager().ViewAdFoodMeterWindow();
  Offer().PushWatchAd();
  Game().Step();
  EXPECT_FALSE(Ads().ShowingAd());
  EXPECT_TRUE(Offer().IsOpen());
}

TEST_F(AdsTest, AMeterThatFillsOnItsOwnClosesTheOffer) {
  Start();
  // Only 0.001 short of full, so the ordinary refill completes it within moments and no ad is
  // involved.
  Manager().SetFoodMeter(0.999f);
  Manager().ViewAdFoodMeterWindow();
  ASSERT_TRUE(Offer().IsOpen());
  Game().Wait(1.3);  // two refill ticks
  EXPECT_FALSE(Offer().IsOpen());
}

// [The test ad on the screen] ------------------------------------------------------------

TEST_F(AdsTest, TheVideoTakesThePressesOnItAndItsCloseControlClosesIt) {
  Start();
  Game().Wait(2.5);  // the command menu is on once the dolphin has arrived
  LoadVideo();
  Reward().Show({}, {});
  Game().Step();
  ASSERT_TRUE(Ads().ShowingAd());
  // A press on the water under the ad reaches nothing of the game.
  const int32_t select = static_cast<int32_t>(Manager().SelectMenu);
  // An empty result from Click() says only that the object was found and pressed, not that it
  // reacted. That is why SelectMenu is compared afterwards.
  ASSERT_TRUE(Game().Click("ButtonFood").empty());
  EXPECT_EQ(static_cast<int32_t>(Manager().SelectMenu), select) << "the button under the ad was not clicked";
  EXPECT_FALSE(Game().GetInput().Touching());
  const AdRect close = CloseControl(AdScreenOf(GetScene().GetServices().platform));
  // Presses the centre of the close control, halfway between its corners. A frame runs after the
  // press and another after the release, so the ad sees them as separate events.
  Game().Press((close.min + close.max) * 0.5f);
  Game().Step();
  EXPECT_FALSE(Game().GetInput().Touching());
  Game().Release();
  Game().Step();
  EXPECT_FALSE(Ads().ShowingAd());
  EXPECT_FALSE(Reward().rewardedAd) << "the close reached the placement";
  // The same click that did nothing under the ad now selects the food menu, which shows that the
  // ad was what held it back.
  ASSERT_TRUE(Game().Click("ButtonFood").empty());
  EXPECT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::FOOD) << "the game has its presses back";
}

TEST_F(AdsTest, AdCommandsWithNoAdShowingSaySo) {
  Start();
  // The commands report a refusal as text and do not fail in any other way; the other tests rely
  // on this when they assert an empty result.
  EXPECT_EQ(Game().WatchAd(), "ad watch: no ad is showing");
  EXPECT_EQ(Game().CloseAd(), "ad close: no ad is showing");
}

}  // namespace
}  // namespace lagoon::testing
