// Ad event delivery: events wait in the queue until the frame loop delivers them on the main
// thread, in posting order, whichever thread posted them; a destroyed ad hears nothing more;
// a listener may destroy its own ad while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ads/ads_sdk.h"

namespace lagoon {
namespace {

// A network whose answers come from wherever the test says, as a real SDK's callbacks do.
class ScriptedNetwork final : public AdsSdk {
 public:
  // Completes at once on the caller's thread, and accepts an empty callback.
  void Initialize(Callback on_complete) override {
    if (on_complete) on_complete();
  }
  bool Initialized() const override { return true; }
  AdHandle CreateBanner(std::string_view, AdSize, AdPosition) override { return Next(); }
  AdHandle CreateInterstitial(std::string_view) override { return Next(); }
  AdHandle CreateRewarded(std::string_view) override { return Next(); }
  // Loading and showing do nothing, so the only events a test sees are those it posts through
  // Answer().
  void Load(AdHandle, const AdRequest&) override {}
  void Show(AdHandle) override {}
  void Hide(AdHandle) override {}
  bool IsLoaded(AdHandle) const override { return false; }
  // Any thread, like a network's own callbacks.
  void Answer(AdHandle ad, AdEventKind kind, std::string message = {}) { Post(AdEvent{ad, kind, std::move(message), {}}); }
  // Filled by DestroyAd() in call order, so a test can check that the network was told about a
  // destruction, and how often.
  std::vector<AdHandle> destroyed;

 private:
  // One counter serves all three kinds of ad, so no two handles from one network are equal and a
  // listener cannot be reached through another ad's handle.
  AdHandle Next() { return AdHandle(next_++, 1); }
  void DestroyAd(AdHandle ad) override { destroyed.push_back(ad); }
  uint32_t next_ = 0;
};

// A copy of what a listener was given, plus the thread it ran on, so the checks can be made after
// delivery has finished.
struct Heard {
  AdHandle ad;
  AdEventKind kind;
  std::string message;
  std::thread::id thread;
};

TEST(AdEvents, EventsPostedFromAnotherThreadArriveOnTheMainThreadInOrder) {
  ScriptedNetwork network;
  const AdHandle banner = network.CreateBanner("unit", AdSize::Banner(), AdPosition::Top);
  const AdHandle video = network.CreateRewarded("unit");
  std::vector<Heard> heard;
  for (AdHandle ad : {banner, video}) {
    network.SetListener(ad, [&heard](const AdEvent& e) {
      heard.push_back(Heard{e.ad, e.kind, e.message, std::this_thread::get_id()});
    });
  }
  constexpr int kRounds = 200;
  std::thread answering([&] {
    for (int i = 0; i < kRounds; ++i) {
      // Even numbers go to the banner and odd ones to the video, and every third is a failure:
      // number 3 is a failed load for the video. The number travels as the message, which lets the
      // order be checked.
      network.Answer(i % 2 == 0 ? banner : video, i % 3 == 0 ? AdEventKind::FailedToLoad : AdEventKind::Loaded,
                     std::to_string(i));
    }
  });
  answering.join();
  // The posting thread has been joined, so all 200 events are already queued here; a listener
  // called straight from the post would have been noticed.
  EXPECT_TRUE(heard.empty()) << "nothing runs until the frame loop delivers";

  network.DeliverEvents();
  ASSERT_EQ(heard.size(), static_cast<size_t>(kRounds));
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(heard[i].message, std::to_string(i));
    // The two ads alternate, so this holds only if there is one order across all ads, not just one
    // within each.
    EXPECT_EQ(heard[i].ad, i % 2 == 0 ? banner : video) << i;
    EXPECT_EQ(heard[i].thread, std::this_thread::get_id()) << i;
  }
  network.DeliverEvents();
  EXPECT_EQ(heard.size(), static_cast<size_t>(kRounds)) << "each event is delivered once";
}

TEST(AdEvents, PostingWhileTheMainThreadDeliversLosesNothing) {
  ScriptedNetwork network;
  const AdHandle ad = network.CreateInterstitial("unit");
  int count = 0;
  // A plain int is enough although events come from another thread, because the listener runs only
  // inside DeliverEvents() on this one.
  network.SetListener(ad, [&count](const AdEvent&) { ++count; });
  constexpr int kEvents = 5000;
  std::atomic<bool> done{false};
  std::thread answering([&] {
    for (int i = 0; i < kEvents; ++i) network.Answer(ad, AdEventKind::Loaded);
    done = true;
  });
  // Frames deliver while the other thread is still posting.
  while (!done) network.DeliverEvents();
  answering.join();
  // Needed after the join: the last events may be posted after the loop's final delivery but
  // before it sees the flag set, and they would still be waiting.
  network.DeliverEvents();
  EXPECT_EQ(count, kEvents);
}

TEST(AdEvents, ADestroyedAdHearsNoneOfItsQueuedEvents) {
  ScriptedNetwork network;
  const AdHandle kept = network.CreateRewarded("unit");
  const AdHandle gone = network.CreateRewarded("unit");
  std::vector<AdHandle> heard;
  for (AdHandle ad : {kept, gone}) network.SetListener(ad, [&heard](const AdEvent& e) { heard.push_back(e.ad); });
  // The doomed ad's event goes in first, so dropping it must not hold back the one queued behind
  // it.
  network.Answer(gone, AdEventKind::Loaded);
  network.Answer(kept, AdEventKind::Loaded);
  // Destroyed between posting and delivery, so the check for a live ad has to count at delivery
  // time.
  network.Destroy(gone);
  network.DeliverEvents();
  EXPECT_EQ(heard, std::vector<AdHandle>{kept});
  EXPECT_EQ(network.destroyed, std::vector<AdHandle>{gone});
}

TEST(AdEvents, AListenerMayDestroyItsOwnAdAndTheRestStillArrive) {
  ScriptedNetwork network;
  const AdHandle ad = network.CreateRewarded("unit");
  const AdHandle other = network.CreateRewarded("unit");
  std::vector<AdEventKind> heard;
  // The listener is still running when it destroys its own ad, so the network must not depend on
  // the stored listener or its entry staying in place after the call.
  network.SetListener(ad, [&](const AdEvent& e) {
    heard.push_back(e.kind);
    if (e.kind == AdEventKind::Closed) network.Destroy(ad);  // as a placement's release does
  });
  int other_heard = 0;
  network.SetListener(other, [&](const AdEvent&) { ++other_heard; });
  network.Answer(ad, AdEventKind::EarnedReward);
  network.Answer(ad, AdEventKind::Closed);
  network.Answer(ad, AdEventKind::Opening);  // after the destruction: dropped
  network.Answer(other, AdEventKind::Loaded);
  network.DeliverEvents();
  EXPECT_EQ(heard, (std::vector<AdEventKind>{AdEventKind::EarnedReward, AdEventKind::Closed}));
  // This event was queued behind the dropped one, so it shows that delivery carried on past the
  // destruction.
  EXPECT_EQ(other_heard, 1);
}

TEST(AdEvents, EventsPostedByAListenerWaitForTheNextDelivery) {
  ScriptedNetwork network;
  const AdHandle ad = network.CreateInterstitial("unit");
  std::vector<AdEventKind> heard;
  network.SetListener(ad, [&](const AdEvent& e) {
    heard.push_back(e.kind);
    // Posts from inside a delivery, so the queue must accept new events while it is being worked
    // through.
    if (e.kind == AdEventKind::Loaded) network.Answer(ad, AdEventKind::Opening);
  });
  network.Answer(ad, AdEventKind::Loaded);
  network.DeliverEvents();
  // The new event is held back from the current delivery; otherwise a listener that answers each
  // event with another would keep one frame's delivery from ending.
  EXPECT_EQ(heard, std::vector<AdEventKind>{AdEventKind::Loaded});
  network.DeliverEvents();
  EXPECT_EQ(heard, (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::Opening}));
}

}  // namespace
}  // namespace lagoon
