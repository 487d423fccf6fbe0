// The log and the record of sounds played keep a bounded recent window and a total count,
// and the state dump says how many lines and sounds fell out of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/data/state_dump.h"
#include "engine/scene/scene.h"

namespace lagoon {
namespace {

TEST(BoundedLogTest, KeepsTheLastLinesOfALongRun) {
  Log log;
  const size_t extra = 25;
  for (size_t i = 0; i < kLogWindow + extra; ++i) log.Write("line " + std::to_string(i));
  ASSERT_EQ(log.Lines().size(), kLogWindow);
  EXPECT_EQ(log.Lines().Total(), kLogWindow + extra);
  EXPECT_EQ(log.Lines().Dropped(), extra);
  EXPECT_EQ(log.Lines().front(), "line " + std::to_string(extra));
  EXPECT_EQ(log.Lines().back(), "line " + std::to_string(kLogWindow + extra - 1));
}

TEST(BoundedLogTest, AShortRunKeepsEveryLine) {
  Log log;
  log.Write("one");
  log.Write("two");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "one");
  EXPECT_EQ(log.Lines().Dropped(), 0u);
}

class BoundedAudioTest : public ::testing::Test {
 protected:
  // The backend has to be in the scene's services before a test plays anything, as the source
  // reaches it through them. The object's name, "Speaker", is what the history records as the
  // source.
  void SetUp() override {
    scene_.GetServices().audio = &audio_;
    source_ = scene_.CreateObject("Speaker").AddComponent<AudioSource>();
  }
  // The backend outlives the scene: a source's OnDestroy stops its sound through it.
  Log log_;
  // The clock audio_ reads through its pointer, so a test moves time by assigning here. It is
  // declared before audio_ and so outlives it.
  double time_ = 0.0;
  NullAudioBackend audio_{&time_};
  Scene scene_{log_};
  // Belongs to the Speaker object in scene_ and is not deleted here.
  AudioSource* source_ = nullptr;
};

TEST_F(BoundedAudioTest, KeepsTheLastSoundsOfALongRun) {
  const size_t extra = 7;
  for (size_t i = 0; i < kAudioWindow + extra; ++i) {
    // The clock is set to the index, so each entry's time tells which sound it was: the last is
    // kAudioWindow + 6. Whole numbers this small are exact in a double, so comparing with == is
    // sound.
    time_ = static_cast<double>(i);
    source_->PlayOneShot("sounds/" + std::to_string(i) + ".wav");
  }
  ASSERT_EQ(audio_.History().size(), kAudioWindow);
  EXPECT_EQ(audio_.History().Dropped(), extra);
  EXPECT_EQ(audio_.History().front().clip, "sounds/" + std::to_string(extra) + ".wav");
  EXPECT_EQ(audio_.History().back().time, static_cast<double>(kAudioWindow + extra - 1));
  EXPECT_EQ(audio_.History().back().source, "Speaker");
}

// The overflows differ, 3 lines and 2 sounds, so swapped counters in the dump would show.
TEST_F(BoundedAudioTest, TheDumpSaysHowManyFellOutOfEachRecord) {
  for (size_t i = 0; i < kLogWindow + 3; ++i) log_.Write("busy");
  for (size_t i = 0; i < kAudioWindow + 2; ++i) source_->PlayOneShot("sounds/pop.wav");
  nlohmann::ordered_json dump;
  DumpRecords(log_, audio_, dump);
  EXPECT_EQ(dump["log"].size(), kLogWindow);
  EXPECT_EQ(dump["log_dropped"], 3);
  EXPECT_EQ(dump["audio"].size(), kAudioWindow);
  EXPECT_EQ(dump["audio_dropped"], 2);
  EXPECT_EQ(dump["audio"][0]["clip"], "sounds/pop.wav");
  EXPECT_EQ(dump["audio"][0]["source"], "Speaker");
}

// The dropped counts must be written even when they are 0: reading a missing key gives null, which
// does not equal 0. The exact log array also means that playing a sound adds no log line.
TEST_F(BoundedAudioTest, AQuietRunDumpsNothingDropped) {
  log_.Write("hello");
  source_->PlayOneShot("sounds/pop.wav");
  nlohmann::ordered_json dump;
  DumpRecords(log_, audio_, dump);
  EXPECT_EQ(dump["log"], nlohmann::ordered_json::array({"hello"}));
  EXPECT_EQ(dump["log_dropped"], 0);
  EXPECT_EQ(dump["audio"].size(), 1u);
  EXPECT_EQ(dump["audio_dropped"], 0);
}

}  // namespace
}  // namespace lagoon
