// The test ad network: answers after its latency as its fill setting says, full-screen ads
// and the video's countdown and reward, what it draws, which presses it takes, and the
// banner layout it draws by.
#include "engine/ads/test_ad_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/ad_layout.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Drives a TestAdNetwork by hand, with no real clock, network or renderer. A simulated game loop
// moves a time value in steps of kFrame, passes it to Advance and then calls DeliverEvents; the
// listener set on each ad appends the kind of every event to one shared list, which the tests
// compare with the expected sequence. State such as ShowingAd or IsLoaded is asked directly, often
// before the next frame, to tell what happens at once from what waits for delivery. The later
// tests need no network: they call the layout functions and check rectangles in pixels, with y
// running up from the bottom.
constexpr double kFrame = 1.0 / 60.0;

// GoogleTest builds a new fixture for each test, so the network, the clock and the list of events
// start afresh every time.
class TestAdNetworkTest : public ::testing::Test {
 protected:
  // The listener is set before the handle is returned, so a test cannot load an ad whose answer
  // goes unheard. Only the kind of the event is kept: with two ads, the list does not tell which
  // one spoke.
  AdHandle Make(AdKind kind) {
    AdHandle ad;
    switch (kind) {
      case AdKind::Banner: ad = network_.CreateBanner("unit-b", AdSize::Banner(), AdPosition::Bottom); break;
      case AdKind::Interstitial: ad = network_.CreateInterstitial("unit-i"); break;
      case AdKind::Rewarded: ad = network_.CreateRewarded("unit-r"); break;
    }
    network_.SetListener(ad, [this](const AdEvent& e) { heard_.push_back(e.kind); });
    return ad;
  }
  // One frame of the game loop: the clock moves, the network answers, events are delivered.
  void Frame() {
    now_ += kFrame;
    network_.Advance(now_);
    network_.DeliverEvents();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Rounds to whole frames, as a plain cast could lose one when the division lands just under a
  // whole number: 0.5 s is 30 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  // Gives an ad that is ready to show. The frame after the latency covers the rounding in Seconds.
  // Clearing the list drops the Loaded event, but also whatever other ads reported before, so call
  // this before the events a test wants to check.
  AdHandle Loaded(AdKind kind) {
    const AdHandle ad = Make(kind);
    network_.Load(ad, AdRequest{});
    Seconds(network_.Latency());
    Frame();
    heard_.clear();
    return ad;
  }
  // Presses and lifts at one point and tells whether the network took the press. False means the
  // press is left to the game.
  bool TakesPress(Vec2 point) {
    const bool down = network_.TakePointer(AdPointer::Down, point, screen_);
    const bool up = network_.TakePointer(AdPointer::Up, point, screen_);
    EXPECT_EQ(down, up) << "a press and its release go to the same receiver";
    return down;
  }

  TestAdNetwork network_;
  // A tall phone screen in pixels with its pixels per dp: 1080 / 2.625 is about 411 dp across.
  AdScreen screen_{Vec2(1080.0f, 2340.0f), 2.625f};
  // Event kinds in the order they were delivered, from all ads made by Make.
  std::vector<AdEventKind> heard_;
  // The network learns the time only from this value, through Advance, so nothing happens between
  // frames.
  double now_ = 0.0;
};

using Events = std::vector<AdEventKind>;

struct AnswerCase {
  const char* label;
  AdFill fill;
  AdKind kind;
  // Everything heard from Load until just after the latency.
  Events after_load;
  // Everything heard in the one frame after Show. It is empty for banners, which appear without an
  // Opening event and, when not loaded, without a FailedToShow.
  Events after_show;
};

class TestAdNetworkAnswers : public TestAdNetworkTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TestAdNetworkAnswers, LoadAndShowAnswerAsTheFillSettingSays) {
  const AnswerCase& c = GetParam();
  network_.SetFill(c.fill);
  const AdHandle ad = Make(c.kind);
  network_.Load(ad, AdRequest{});
  // The extra 0.1 s is six frames, so the answer is in whatever the rounding; the exact frame is
  // checked by the latency test.
  Seconds(network_.Latency() + 0.1);
  EXPECT_EQ(heard_, c.after_load);
  // A FailShow ad counts as loaded here: it fails only when it is shown.
  EXPECT_EQ(network_.IsLoaded(ad), c.after_load == Events{AdEventKind::Loaded});
  heard_.clear();
  network_.Show(ad);
  // Show's answer is an event as well, so it is heard only once a frame delivers it.
  Frame();
  EXPECT_EQ(heard_, c.after_show);
  // ShowingAd is about full-screen ads alone: it stays empty for a banner that is loaded and
  // shown.
  EXPECT_EQ(network_.ShowingAd().has_value(), c.after_show == Events{AdEventKind::Opening});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TestAdNetworkAnswers,
    ::testing::Values(
        AnswerCase{"fill banner", AdFill::Fill, AdKind::Banner, {AdEventKind::Loaded}, {}},
        AnswerCase{"fill interstitial", AdFill::Fill, AdKind::Interstitial, {AdEventKind::Loaded}, {AdEventKind::Opening}},
        AnswerCase{"fill rewarded", AdFill::Fill, AdKind::Rewarded, {AdEventKind::Loaded}, {AdEventKind::Opening}},
        AnswerCase{"no fill banner", AdFill::NoFill, AdKind::Banner, {AdEventKind::FailedToLoad}, {}},
        AnswerCase{"no fill rewarded", AdFill::NoFill, AdKind::Rewarded, {AdEventKind::FailedToLoad},
                   {AdEventKind::FailedToShow}},
        AnswerCase{"fail show rewarded", AdFill::FailShow, AdKind::Rewarded, {AdEventKind::Loaded},
                   {AdEventKind::FailedToShow}},
        AnswerCase{"fail show interstitial", AdFill::FailShow, AdKind::Interstitial, {AdEventKind::Loaded},
                   {AdEventKind::FailedToShow}}),
    testing_support::LabelName{});

struct LatencyCase {
  const char* label;
  double latency;
};

class TestAdNetworkLatency : public TestAdNetworkTest, public ::testing::WithParamInterface<LatencyCase> {};

// Checks both sides of the moment. With 0.5 s, 29 frames must stay silent and the 30th must
// answer; with 3 s, it is the 180th. The clock is a sum of many small steps, so it may miss the
// exact latency by a rounding error, and the answer is expected on that frame even so.
TEST_P(TestAdNetworkLatency, ALoadIsAnsweredOnTheFirstFrameItsLatencyHasPassed) {
  network_.SetLatency(GetParam().latency);
  const AdHandle ad = Make(AdKind::Interstitial);
  network_.Load(ad, AdRequest{});
  const int frames = static_cast<int>(std::lround(GetParam().latency / kFrame));
  // With no latency the very first frame answers, and there is no earlier one to check.
  if (frames > 0) {
    Frames(frames - 1);
    EXPECT_TRUE(heard_.empty()) << "answered early";
  }
  Frame();
  EXPECT_EQ(heard_, Events{AdEventKind::Loaded});
}

INSTANTIATE_TEST_SUITE_P(Table, TestAdNetworkLatency,
                         ::testing::Values(LatencyCase{"none", 0.0}, LatencyCase{"half a second", 0.5},
                                           LatencyCase{"three seconds", 3.0}),
                         testing_support::LabelName{});

// Values beyond either end go to that end. NaN compares false with every bound, so an ordinary
// clamp would let it through; it goes to the default instead.
TEST_F(TestAdNetworkTest, LatencyIsKeptWithinItsRange) {
  network_.SetLatency(-5.0);
  EXPECT_EQ(network_.Latency(), 0.0);
  network_.SetLatency(1e9);
  EXPECT_EQ(network_.Latency(), TestAdNetwork::kMaxLatencySeconds);
  network_.SetLatency(std::nan(""));
  EXPECT_EQ(network_.Latency(), TestAdNetwork::kDefaultLatencySeconds);
}

TEST_F(TestAdNetworkTest, TheVideoEarnsItsRewardAtTheEndOfItsCountdownAndClosesWhenClosed) {
  const AdHandle ad = Loaded(AdKind::Rewarded);
  network_.Show(ad);
  // Stops half a second before the end: the ad has opened, and no reward may have come yet.
  Seconds(TestAdNetwork::kVideoSeconds - 0.5);
  EXPECT_EQ(heard_, Events{AdEventKind::Opening});
  ASSERT_TRUE(network_.ShowingAd());
  // Two frames of slack allow for the rounding to whole frames and for the frame on which the
  // countdown starts.
  EXPECT_NEAR(network_.ShowingAd()->remaining_seconds, 0.5, 2 * kFrame);
  Seconds(0.5);
  EXPECT_EQ(heard_, (Events{AdEventKind::Opening, AdEventKind::EarnedReward}));
  // Compared exactly: the countdown stops at zero and does not run below it.
  EXPECT_EQ(network_.ShowingAd()->remaining_seconds, 0.0);
  Seconds(3.0);
  EXPECT_EQ(heard_.size(), 2u) << "the reward is earned once; the ad stays until closed";
  // Closing returns true as there was an ad to close; the Closed event follows with the next
  // frame.
  EXPECT_TRUE(network_.CloseShowing());
  Frame();
  EXPECT_EQ(heard_, (Events{AdEventKind::Opening, AdEventKind::EarnedReward, AdEventKind::Closed}));
  EXPECT_FALSE(network_.ShowingAd());
  EXPECT_FALSE(network_.IsLoaded(ad)) << "a closed ad is spent";
}

TEST_F(TestAdNetworkTest, AVideoClosedBeforeItsEndEarnsNothing) {
  const AdHandle ad = Loaded(AdKind::Rewarded);
  network_.Show(ad);
  Seconds(TestAdNetwork::kVideoSeconds - 1.0);
  EXPECT_TRUE(network_.CloseShowing());
  // Runs a whole video length past the close, so a countdown that went on after closing would show
  // up as an EarnedReward.
  Seconds(TestAdNetwork::kVideoSeconds);
  EXPECT_EQ(heard_, (Events{AdEventKind::Opening, AdEventKind::Closed}));
  EXPECT_FALSE(network_.CloseShowing()) << "nothing left to close";
}

TEST_F(TestAdNetworkTest, OneFullScreenAdAtATime) {
  // Both ads are loaded before either is shown, since Loaded clears the list.
  const AdHandle first = Loaded(AdKind::Interstitial);
  const AdHandle second = Loaded(AdKind::Rewarded);
  network_.Show(first);
  network_.Show(second);
  Frame();
  EXPECT_EQ(heard_, (Events{AdEventKind::Opening, AdEventKind::FailedToShow}));
  // The list does not say which ad failed, so the kind confirms that the first is still on the
  // screen and the second was refused.
  EXPECT_EQ(network_.ShowingAd()->kind, AdKind::Interstitial);
}

TEST_F(TestAdNetworkTest, ADestroyedAdIsGoneAndItsHandleDoesNothing) {
  const AdHandle ad = Loaded(AdKind::Rewarded);
  network_.Show(ad);
  Frame();
  network_.Destroy(ad);
  // Asked with no frame in between: Destroy acts at once.
  EXPECT_FALSE(network_.ShowingAd()) << "destroying the showing ad takes it off the screen";
  EXPECT_FALSE(network_.IsLoaded(ad));
  // The old handle is used as if its ad still lived, and the time that follows is enough for a
  // load and a whole video. Nothing is added to the list, not even a Closed for the destroyed ad.
  network_.Load(ad, AdRequest{});
  network_.Show(ad);
  Seconds(network_.Latency() + TestAdNetwork::kVideoSeconds);
  EXPECT_EQ(heard_, Events{AdEventKind::Opening});
  EXPECT_EQ(network_.LiveAds(), 0);
  const AdHandle next = Make(AdKind::Rewarded);
  // If the new ad had the same handle, code still holding the old one would act on the new ad.
  EXPECT_NE(next, ad) << "a reused slot names a new ad";
}

TEST_F(TestAdNetworkTest, TheBannerIsDrawnOnlyWhileLoadedAndShown) {
  const AdHandle banner = Make(AdKind::Banner);
  std::vector<AdView> views;
  // Shown before it is loaded and not shown again later: the request stays in force, and the
  // banner appears once its load is answered.
  network_.Show(banner);
  network_.CollectViews(screen_, views);
  EXPECT_TRUE(views.empty()) << "nothing to draw before the ad has loaded";
  network_.Load(banner, AdRequest{});
  Seconds(network_.Latency() + kFrame);
  network_.CollectViews(screen_, views);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].title, "Test banner");
  // The size in dp, not in the pixels it covers on this screen.
  EXPECT_EQ(views[0].detail, "320 x 50");
  // An empty rectangle means that the view has no close control.
  EXPECT_TRUE(views[0].close.Empty());
  views.clear();
  network_.Load(banner, AdRequest{});  // a fresh ad: the old one goes
  network_.CollectViews(screen_, views);
  EXPECT_TRUE(views.empty());
  // The fresh ad has had time to arrive, so the empty list below is the work of Hide and not of a
  // pending load.
  Seconds(network_.Latency() + kFrame);
  network_.Hide(banner);
  network_.CollectViews(screen_, views);
  EXPECT_TRUE(views.empty());
}

TEST_F(TestAdNetworkTest, TheVideoShowsItsCountdownAndACloseControlOverTheBanner) {
  const AdHandle banner = Loaded(AdKind::Banner);
  network_.Show(banner);
  const AdHandle video = Loaded(AdKind::Rewarded);
  network_.Show(video);
  // After 1.5 s the progress is 0.3, which makes the video 5 s long; 3.5 s remain, and the label
  // rounds them up to 4.
  Seconds(1.5);
  std::vector<AdView> views;
  network_.CollectViews(screen_, views);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views.back().kind, AdKind::Rewarded) << "drawn last: on top";
  EXPECT_EQ(views.back().detail, "Reward in 4 s");
  EXPECT_NEAR(views.back().progress, 0.3f, 0.01f);
  EXPECT_FALSE(views.back().close.Empty());
  // The ad's frame reaches the screen's far corner, whatever the banner beneath it covers.
  EXPECT_EQ(views.back().frame.max, screen_.size);
}

TEST_F(TestAdNetworkTest, APressOnTheCloseControlClosesTheAdAndNoPressReachesTheGame) {
  const AdRect close = CloseControl(screen_);
  const Vec2 on_close = (close.min + close.max) * 0.5f;
  // The same point is tried with no ad first, so that taking it later is due to the ad and not to
  // the place.
  EXPECT_FALSE(TakesPress(on_close)) << "no ad: the game's press";
  const AdHandle ad = Loaded(AdKind::Interstitial);
  network_.Show(ad);
  Frame();
  EXPECT_TRUE(TakesPress(Vec2(500.0f, 900.0f))) << "a press elsewhere on the ad stays with it";
  EXPECT_TRUE(network_.ShowingAd());
  // Pressed on the control and slid off before lifting: no close, as with a button.
  EXPECT_TRUE(network_.TakePointer(AdPointer::Down, on_close, screen_));
  EXPECT_TRUE(network_.TakePointer(AdPointer::Move, Vec2(500.0f, 900.0f), screen_));
  EXPECT_TRUE(network_.TakePointer(AdPointer::Up, Vec2(500.0f, 900.0f), screen_));
  EXPECT_TRUE(network_.ShowingAd());
  EXPECT_TRUE(TakesPress(on_close));
  // The ad is gone as soon as the press is lifted; only the Closed event waits for the next frame.
  EXPECT_FALSE(network_.ShowingAd());
  Frame();
  EXPECT_EQ(heard_.back(), AdEventKind::Closed);
}

TEST_F(TestAdNetworkTest, APressThatBeganOnTheGameEndsOnTheGame) {
  const AdHandle ad = Loaded(AdKind::Interstitial);
  EXPECT_FALSE(network_.TakePointer(AdPointer::Down, Vec2(500.0f, 900.0f), screen_));
  network_.Show(ad);  // the ad opens while the finger is down
  // Who owns a press is settled when it goes down. If the ad took the rest of this one, the game
  // would be left with a press that never ends.
  EXPECT_FALSE(network_.TakePointer(AdPointer::Move, Vec2(510.0f, 900.0f), screen_));
  EXPECT_FALSE(network_.TakePointer(AdPointer::Up, Vec2(510.0f, 900.0f), screen_));
}

TEST_F(TestAdNetworkTest, PressesOnTheBannerAreTheGamesAndACanceledPressOnTheAdEnds) {
  const AdHandle banner = Loaded(AdKind::Banner);  // at the bottom
  network_.Show(banner);
  // Must use the same size and position as Make gives its banners, or the point below would miss
  // the banner.
  const AdRect frame = BannerFrame(AdSize::Banner(), AdPosition::Bottom, screen_);
  const Vec2 on_banner = (frame.min + frame.max) * 0.5f;
  EXPECT_FALSE(TakesPress(on_banner)) << "the banner covers nothing the game needs to know of";
  const AdHandle ad = Loaded(AdKind::Interstitial);
  network_.Show(ad);
  EXPECT_TRUE(network_.TakePointer(AdPointer::Down, on_banner, screen_)) << "the full-screen ad covers the banner";
  EXPECT_TRUE(network_.TakePointer(AdPointer::Cancel, on_banner, screen_));
  // The ad is still showing, yet the move is not taken: after a cancel, no press is held until the
  // next one goes down.
  EXPECT_FALSE(network_.TakePointer(AdPointer::Move, on_banner, screen_)) << "the canceled press is over";
  EXPECT_TRUE(network_.ShowingAd());
}

// Each setting's word must read back as the same setting. Reading is strict: a capital letter or a
// near spelling gives no value and not a best guess.
TEST(AdFillWords, ReadAndWritten) {
  for (AdFill fill : {AdFill::Fill, AdFill::NoFill, AdFill::FailShow}) EXPECT_EQ(ParseAdFill(AdFillName(fill)), fill);
  EXPECT_FALSE(ParseAdFill("Fill"));
  EXPECT_FALSE(ParseAdFill(""));
  EXPECT_FALSE(ParseAdFill("nofill"));
}

// [Layout] -----------------------------------------------------------------------------

struct BannerCase {
  const char* label;
  AdSize size;
  AdPosition position;
  // Since y runs up, a banner at the top has 2000 as its max.y and one at the bottom has 0 as its
  // min.y.
  AdRect expected;  // on a 1000 x 2000 screen at density 2
};

class BannerLayout : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerLayout, TheBannerSitsWhereItsPositionSays) {
  const AdScreen screen{Vec2(1000.0f, 2000.0f), 2.0f};
  const AdRect frame = BannerFrame(GetParam().size, GetParam().position, screen);
  EXPECT_EQ(frame.min, GetParam().expected.min);
  EXPECT_EQ(frame.max, GetParam().expected.max);
}

// A banner of 320 x 50 dp is 640 x 100 px at density 2; centred, it starts at (1000 - 640) / 2 =
// 180. The medium rectangle covers 600 x 500 px and so starts at 200. A banner too wide for the
// screen shrinks on both sides by the same factor: its 200 px of height become 200 * 1000 / 1400,
// about 143.
INSTANTIATE_TEST_SUITE_P(
    Table, BannerLayout,
    ::testing::Values(
        BannerCase{"top", AdSize::Banner(), AdPosition::Top, {{180.0f, 1900.0f}, {820.0f, 2000.0f}}},
        BannerCase{"bottom", AdSize::Banner(), AdPosition::Bottom, {{180.0f, 0.0f}, {820.0f, 100.0f}}},
        BannerCase{"top left", AdSize::Banner(), AdPosition::TopLeft, {{0.0f, 1900.0f}, {640.0f, 2000.0f}}},
        BannerCase{"top right", AdSize::Banner(), AdPosition::TopRight, {{360.0f, 1900.0f}, {1000.0f, 2000.0f}}},
        BannerCase{"bottom left", AdSize::Banner(), AdPosition::BottomLeft, {{0.0f, 0.0f}, {640.0f, 100.0f}}},
        BannerCase{"bottom right", AdSize::Banner(), AdPosition::BottomRight, {{360.0f, 0.0f}, {1000.0f, 100.0f}}},
        BannerCase{"centre", AdSize::Banner(), AdPosition::Center, {{180.0f, 950.0f}, {820.0f, 1050.0f}}},
        BannerCase{"medium rectangle", AdSize::MediumRectangle(), AdPosition::Bottom, {{200.0f, 0.0f}, {800.0f, 500.0f}}},
        // 1000 dp tall: a smart banner is 90 dp tall, across the whole width.
        BannerCase{"smart banner", AdSize::SmartBanner(), AdPosition::Top, {{0.0f, 1820.0f}, {1000.0f, 2000.0f}}},
        // 700 dp wide at density 2 is 1400 px: scaled to the 1000 px screen.
        BannerCase{"wider than the screen", AdSize{700, 100, false}, AdPosition::Bottom,
                   {{0.0f, 0.0f}, {1000.0f, 1000.0f * 100.0f / 700.0f}}}),
    testing_support::LabelName{});

TEST(AdLayout, SmartBannerHeightFollowsTheScreenHeight) {
  struct Case {
    float height_dp;
    int32_t expected;
  };
  // The heights sit on both sides of each step: 400 still gives 32 and 401 gives 50, while 720
  // still gives 50 and 721 gives 90.
  for (const Case& c : {Case{320.0f, 32}, Case{400.0f, 32}, Case{401.0f, 50}, Case{720.0f, 50}, Case{721.0f, 90}}) {
    EXPECT_EQ(SmartBannerHeightDp(c.height_dp), c.expected) << c.height_dp;
  }
}

TEST(AdLayout, TheCloseControlIsAFingerWideInTheTopRightCorner) {
  const AdScreen screen{Vec2(1000.0f, 2000.0f), 2.0f};
  const AdRect close = CloseControl(screen);
  // The margin is 12 dp and the side 48 dp, doubled by the density.
  EXPECT_EQ(close.max, Vec2(1000.0f - 24.0f, 2000.0f - 24.0f));
  EXPECT_EQ(close.max - close.min, Vec2(96.0f));
  PlatformInfo platform;
  platform.screen_size = Vec2(540.0f, 1170.0f);
  platform.dpi = 240.0f;
  // Density is dpi over 160, Android's baseline of one pixel per dp: 240 / 160 = 1.5.
  EXPECT_EQ(AdScreenOf(platform).density, 1.5f);
  // Dividing as usual would give a density of 0 and shrink every dp size to nothing.
  platform.dpi = 0.0f;
  EXPECT_EQ(AdScreenOf(platform).density, 1.0f) << "no density known: one pixel per dp";
}

// On a phone with a notch the banner and the close control keep inside the safe area, where
// nothing of the screen hides them.
TEST(AdLayout, BannersAndTheCloseControlKeepInsideTheSafeArea) {
  PlatformInfo platform;
  platform.screen_size = Vec2(1000.0f, 2000.0f);
  platform.dpi = 320.0f;                                       // 2 pixels a dp
  platform.safe_area = PixelRect{0.0f, 40.0f, 1000.0f, 1860.0f};  // 100 off the top, 40 off the bottom
  const AdScreen screen = AdScreenOf(platform);
  const AdRect top = BannerFrame(AdSize::Banner(), AdPosition::Top, screen);
  // The safe area is a corner and a size, so its upper edge is 40 + 1860 = 1900, and the banner
  // hangs from there.
  EXPECT_EQ(top.max.y, 1900.0f);
  EXPECT_EQ(top.min, Vec2(180.0f, 1800.0f));  // 320 x 50 dp, centred
  const AdRect bottom = BannerFrame(AdSize::Banner(), AdPosition::BottomLeft, screen);
  EXPECT_EQ(bottom.min, Vec2(0.0f, 40.0f));
  // The control's 12 dp margin is measured from the safe area's edge, not from the screen's.
  EXPECT_EQ(CloseControl(screen).max, Vec2(1000.0f - 24.0f, 1900.0f - 24.0f));
  platform.safe_area = PixelRect{};  // none set: the whole screen
  EXPECT_EQ(BannerFrame(AdSize::Banner(), AdPosition::Top, AdScreenOf(platform)).max.y, 2000.0f);
}

}  // namespace
}  // namespace lagoon
