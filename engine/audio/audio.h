// Audio: clips (named sound files of the assets) played through audio sources. The sound
// device is a backend: the null backend plays nothing and records what would have
// played, for tests and the state dump; the window build plugs in the real one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/recent_window.h"
#include "engine/scene/component.h"

namespace lagoon {

class AudioSource;

// Sounds the null backend remembers: hours of play, far more than any scenario checks.
inline constexpr std::size_t kAudioWindow = 1000;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` on `source` (a one-shot overlaps whatever the source plays).
  virtual void Play(AudioSource& source, const std::string& clip, bool one_shot) = 0;
  // Stops everything `source` plays.
  virtual void Stop(AudioSource& source) = 0;
  virtual void SetMute(AudioSource& source, bool mute) = 0;
  // Holds every sound where it is (a hidden window plays nothing) or lets them go on.
  virtual void SetPaused(bool /*paused*/) {}
  // At the process's end: silences the device at once and leaves closing it to the system,
  // since closing waits for its thread. Nothing may play afterwards.
  virtual void SilenceForExit() {}
};

// Plays nothing; remembers the newest kAudioWindow clips started, in order, and counts all.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    std::string source;  // path of the source's object
    double time;         // game time
    bool one_shot;
  };
  explicit NullAudioBackend(const double* game_time = nullptr) : game_time_(game_time) {}
  void Play(AudioSource& source, const std::string& clip, bool one_shot) override;
  void Stop(AudioSource& source) override;
  void SetMute(AudioSource&, bool) override {}
  const RecentWindow<Played>& History() const { return history_; }
  void SetClock(const double* game_time) { game_time_ = game_time; }

 private:
  const double* game_time_;
  RecentWindow<Played> history_{kAudioWindow};
};

class AudioSource : public Component {
  LAGOON_COMPONENT(AudioSource)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void Awake() override;
  void OnDestroy() override { Stop(); }  // a looping clip ends with its source

  void PlayOneShot(const std::string& one_clip);  // overlapping, the source's own clip untouched
  void Play();                                    // the source's own clip, from the start
  void Stop();                                    // stops what this source plays
  void SetMute(bool value);
  bool IsPlaying() const { return playing_; }

  std::string clip;          // the source's own clip
  bool loop = false;
  bool play_on_awake = false;
  bool mute = false;

 private:
  AudioBackend* Backend() const;
  bool playing_ = false;
};

}  // namespace lagoon
