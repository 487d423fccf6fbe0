// The SDL2_mixer backend on SDL's dummy audio driver (no hardware needed), and its silent
// fallback when the audio driver cannot start.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/backends/sdl/sdl_mixer_backend.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "tests/support/fifo_deadline.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// A 2 s mono 16-bit sine: long enough to still be playing while a test inspects it.
void WriteTone(const fs::path& path) {
  // Two seconds at this rate are 44100 samples. A step of 0.1 radians per sample is about 351 Hz,
  // and the peak of 8000 stays well inside 16 bits.
  constexpr std::uint32_t kRate = 22050;
  std::vector<std::int16_t> frames(kRate * 2);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
  }
  const auto data_bytes = static_cast<std::uint32_t>(frames.size() * sizeof(std::int16_t));
  std::ofstream out(path, std::ios::binary);
  // Numbers go out in the machine's own byte order, so this relies on a little-endian host, as WAV
  // fields are little-endian.
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte start: the 44 header bytes less 8 give 36, and with
  // 88200 bytes of samples the field holds 88236.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, then bytes per frame: one channel of two bytes.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  out.write(reinterpret_cast<const char*>(frames.data()), data_bytes);
}

// Channels playing right now, and their volumes.
std::vector<int> PlayingVolumes() {
  // Asking for -1 channels, or setting volume -1, only reads the current value. The result is in
  // channel order, which the mute test relies on.
  std::vector<int> volumes;
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel) != 0) volumes.push_back(Mix_Volume(channel, -1));
  }
  return volumes;
}

// Counts lines, not occurrences: a line naming the text twice still adds one.
int LinesMentioning(const Log& log, const std::string& text) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    assets = fs::temp_directory_path() / ("lagoon_mixer_" + std::to_string(::getpid()));
    fs::create_directories(assets / "sounds");
    WriteTone(assets / "sounds/tone.wav");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver's name when audio starts, so the variable has to be set before this.
    backend = CreateSdlMixerBackend(assets, log);
    scene.GetServices().audio = backend.get();
    music = scene.CreateObject("Music").AddComponent<AudioSource>();
    music->clip = "sounds/tone.wav";
    music->loop = true;
    effects = scene.CreateObject("Effects").AddComponent<AudioSource>();
  }
  void TearDown() override {
    // The scene is a fixture member and outlives this call, so it must let go of the raw pointer
    // before the backend is destroyed.
    scene.GetServices().audio = nullptr;
    backend.reset();
    fs::remove_all(assets);
  }

  fs::path assets;
  Log log;
  // Built from the log, so it has to be declared after it.
  Scene scene{log};
  std::unique_ptr<AudioBackend> backend;
  AudioSource* music = nullptr;
  AudioSource* effects = nullptr;
};

// Channels are counted while the sounds run: one for the music and one for each overlapping
// one-shot. Stopping the effects source ends both of its one-shots and leaves the other source
// alone.
TEST_F(SdlMixerBackendTest, PlaysLoopsAndOneShotsAndStopsPerSource) {
  ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
  music->Play();
  effects->PlayOneShot("sounds/tone.wav");
  effects->PlayOneShot("sounds/tone.wav");
  EXPECT_EQ(PlayingVolumes().size(), 3u);

  music->Play();  // restarts on its own channel rather than stacking
  EXPECT_EQ(PlayingVolumes().size(), 3u);

  effects->Stop();
  EXPECT_EQ(PlayingVolumes(), std::vector<int>{MIX_MAX_VOLUME});  // the music plays on
  music->Stop();
  EXPECT_TRUE(PlayingVolumes().empty());
  EXPECT_TRUE(log.Lines().empty());
}

// A hidden window pauses the device's sound: the looping music as well as the effects, and
// both go on from where they were when it shows again.
TEST_F(SdlMixerBackendTest, PausingHoldsTheMusicAndTheEffectsAndResumingBringsThemBack) {
  music->Play();
  effects->PlayOneShot("sounds/tone.wav");
  ASSERT_EQ(PlayingVolumes().size(), 2u);
  // SDL_mixer marks a pause with SDL's tick count, and a count of 0 reads as not paused: the
  // game is never paused in its first millisecond, and neither is this test.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  backend->SetPaused(true);
  int paused = 0;
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) paused += Mix_Paused(channel) != 0 ? 1 : 0;
  EXPECT_EQ(paused, 2) << "every playing channel, the music's too, is held";
  backend->SetPaused(false);
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    EXPECT_EQ(Mix_Paused(channel), 0) << "channel " << channel;
  }
  EXPECT_EQ(PlayingVolumes().size(), 2u) << "nothing was stopped by the pause";
}

// Three attempts, through two sources and both ways of playing, leave a single line, so a clip is
// reported once for the backend and not once per source.
TEST_F(SdlMixerBackendTest, MissingClipIsReportedOnceAndPlaysNothing) {
  effects->PlayOneShot("sounds/missing.wav");
  effects->PlayOneShot("sounds/missing.wav");
  music->clip = "sounds/missing.wav";
  music->Play();
  EXPECT_TRUE(PlayingVolumes().empty());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(LinesMentioning(log, "sounds/missing.wav"), 1);
}

// A pipe with no writer would block the clip's first use for ever; a folder is no clip.
TEST_F(SdlMixerBackendTest, APipeOrAFolderInPlaceOfAClipStaysSilentAtOnceNamingIt) {
  ASSERT_EQ(testing_support::MakeFifo(assets / "sounds/pipe.wav"), "");
  fs::create_directories(assets / "sounds/folder.wav");
  ASSERT_TRUE(testing_support::FinishesWithin(5.0, assets / "sounds/pipe.wav", [&] {
    effects->PlayOneShot("sounds/pipe.wav");
    music->clip = "sounds/folder.wav";
    music->Play();
  })) << "the clip was still being read after 5 s";
  EXPECT_TRUE(PlayingVolumes().empty());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(LinesMentioning(log, (assets / "sounds/pipe.wav").string() + ": not a regular file"), 1);
  EXPECT_EQ(LinesMentioning(log, (assets / "sounds/folder.wav").string() + ": is a folder, not a file"), 1);
  effects->PlayOneShot("sounds/tone.wav");  // the good clip still plays
  EXPECT_EQ(PlayingVolumes().size(), 1u);
}

// Muting sets the volume of what already sounds to 0 and keeps it running, which is why the
// channels stay in the list. A one-shot asked for while muted takes no channel, so there are two
// entries and not three; after unmuting, both survivors return to full volume and the new one-shot
// makes the third.
TEST_F(SdlMixerBackendTest, MuteSilencesTheSourceAndWhatItStartsWhileMuted) {
  music->Play();
  effects->PlayOneShot("sounds/tone.wav");
  music->SetMute(true);
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{0, MIX_MAX_VOLUME}));  // own-clip channels come first

  music->Play();  // still muted after a restart
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{0, MIX_MAX_VOLUME}));
  effects->SetMute(true);
  effects->PlayOneShot("sounds/tone.wav");  // not started at all
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{0, 0}));

  music->SetMute(false);
  effects->SetMute(false);
  effects->PlayOneShot("sounds/tone.wav");
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{MIX_MAX_VOLUME, MIX_MAX_VOLUME, MIX_MAX_VOLUME}));
}

// The backend is still a usable object without a driver: each call is accepted and adds no line,
// not even for clips that do not exist.
TEST(SdlMixerBackendFallback, WithoutAudioDriverRunsSilentAfterOneLine) {
  ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  Log log;
  Scene scene{log};
  auto backend = CreateSdlMixerBackend(fs::temp_directory_path(), log);
  ASSERT_NE(backend, nullptr);
  scene.GetServices().audio = backend.get();
  auto* source = scene.CreateObject("Music").AddComponent<AudioSource>();
  source->clip = "sounds/anything.wav";
  source->loop = true;
  source->Play();
  source->PlayOneShot("sounds/other.wav");
  source->SetMute(true);
  source->Stop();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("silent"), std::string::npos) << log.Lines()[0];
  // The backend, declared after the scene, is destroyed first, so the scene must not keep pointing
  // at it.
  scene.GetServices().audio = nullptr;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The driver starts but its device will not open: SDL's slow audio shutdown is left for when
// the backend goes, at the game's end, not done while the game starts.
TEST(SdlMixerBackendFallback, DeviceThatWillNotOpenKeepsAudioUpUntilTheBackendGoes) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/lagoon-audio.raw", 1);
  Log log;
  auto backend = CreateSdlMixerBackend(fs::temp_directory_path(), log);
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  // The disk driver writes sound to a file, and its folder does not exist, so starting succeeds
  // and opening fails.
  EXPECT_NE(log.Lines()[0].find("cannot open the sound device"), std::string::npos) << log.Lines()[0];
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Destroyed by hand so that the check after it can see audio shut down. SDL counts the users of
  // a subsystem, so 0 also means that nobody else in the process still holds it.
  backend.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace lagoon
