// The state dump as text: bytes that are not UTF-8, in a log line, a sound played or a
// component's string field (a folder's name can hold any bytes), come out as U+FFFD in valid
// JSON rather than stopping the program.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/data/state_dump.h"
#include "engine/scene/scene.h"

namespace lagoon {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

TEST(StateDumpTextTest, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
  Log log;
  double time = 0.0;
  NullAudioBackend audio(&time);  // before the scene: it outlives the sources
  Scene scene(log);
  scene.GetServices().audio = &audio;
  // A lone 0xFF, and a three-byte character cut after its second byte.
  log.Write("photo saved in /data/\xFF/Lagoon and \xE3\x81 cut");
  log.Write("\xE3\x81");  // cut at the very end
  log.Write("\xE3\x81\x82 whole");  // a whole character stays as it is
  AudioSource* speaker = scene.CreateObject("Speaker\xFF").AddComponent<AudioSource>();
  speaker->clip = "sounds/\xFF.wav";
  speaker->PlayOneShot("sounds/\xC3.wav");

  nlohmann::ordered_json dump;
  DumpRecords(log, audio, dump);
  dump["objects"] = DumpObjects(scene);
  std::string text;
  ASSERT_NO_THROW(text = DumpText(dump));
  // Read back strictly: what was written is valid UTF-8 and valid JSON.
  nlohmann::json back;
  ASSERT_NO_THROW(back = nlohmann::json::parse(text)) << text;
  const std::string r = kReplacement;
  EXPECT_EQ(back["log"][0], "photo saved in /data/" + r + "/Lagoon and " + r + " cut");
  EXPECT_EQ(back["log"][1], r);
  EXPECT_EQ(back["log"][2], "\xE3\x81\x82 whole");
  EXPECT_EQ(back["audio"][0]["clip"], "sounds/" + r + ".wav");
  EXPECT_EQ(back["audio"][0]["source"], "Speaker" + r);
  EXPECT_EQ(back["objects"][0]["name"], "Speaker" + r);
  EXPECT_EQ(back["objects"][0]["components"]["AudioSource"]["clip"], "sounds/" + r + ".wav");
  EXPECT_EQ(DumpText(dump, -1).find('\n'), std::string::npos);  // -1: one line
}

}  // namespace
}  // namespace lagoon
