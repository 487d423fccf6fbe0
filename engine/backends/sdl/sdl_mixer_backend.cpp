// SDL2_mixer audio backend. Channels are split in two: the first few are reserved for the
// sources' own clips (one per source, so Play restarts it and a loop keeps its channel),
// the rest take one-shots on whichever is free. Which source owns a channel is tracked
// here on the main thread, so nothing ever calls back from the audio thread.
#include "engine/backends/sdl/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/asset_files.h"
#include "engine/scene/game_object.h"

namespace lagoon {
namespace {

constexpr int kChannels = 32;
constexpr int kOwnClipChannels = 8;  // channels [0, 8) never take one-shots

class SilentAudioBackend final : public AudioBackend {
 public:
  SilentAudioBackend() = default;
  // `holds_subsystem`: SDL's audio started but no device opened. Shutting it down takes SDL
  // about a tenth of a second, so that waits for the game's end instead of delaying its start.
  explicit SilentAudioBackend(bool holds_subsystem) : holds_subsystem_(holds_subsystem) {}
  ~SilentAudioBackend() override {
    if (holds_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SilentAudioBackend(const SilentAudioBackend&) = delete;
  SilentAudioBackend& operator=(const SilentAudioBackend&) = delete;

  void Play(AudioSource&, const std::string&, bool) override {}
  void Stop(AudioSource&) override {}
  void SetMute(AudioSource&, bool) override {}

 private:
  bool holds_subsystem_ = false;
};

// A source by identity, never dereferenced: the object's generational id plus the
// component's address tells two sources apart even on one object.
struct SourceKey {
  ObjectId object;
  std::uintptr_t component = 0;
  friend bool operator==(const SourceKey&, const SourceKey&) = default;
};

SourceKey KeyOf(const AudioSource& source) {
  return {source.Owner().Id(), reinterpret_cast<std::uintptr_t>(&source)};
}

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend(std::filesystem::path assets_dir, Log& log) : assets_dir_(std::move(assets_dir)), log_(log) {
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kOwnClipChannels);
    Mix_Volume(-1, MIX_MAX_VOLUME);
  }

  ~SdlMixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_) {
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void Play(AudioSource& source, const std::string& clip, bool one_shot) override {
    Mix_Chunk* chunk = Clip(clip);
    if (chunk == nullptr) return;
    const SourceKey key = KeyOf(source);
    if (one_shot) {
      if (source.mute) return;  // a muted one-shot would be inaudible anyway
      // A channel muted earlier keeps volume 0 after its sound ends; reset free ones first.
      for (int channel = kOwnClipChannels; channel < kChannels; ++channel) {
        if (Mix_Playing(channel) == 0) Mix_Volume(channel, MIX_MAX_VOLUME);
      }
      const int channel = Mix_PlayChannel(-1, chunk, 0);
      if (channel < 0) return;  // every channel busy: this one is dropped
      Mix_Volume(channel, MIX_MAX_VOLUME);
      owners_[static_cast<std::size_t>(channel)] = key;
      return;
    }
    const int channel = OwnChannel(key);
    if (channel < 0) {
      if (!warned_full_) log_.Write("audio: no free channel for a source's own clip \"" + clip + "\"");
      warned_full_ = true;
      return;
    }
    owners_[static_cast<std::size_t>(channel)] = key;
    Mix_Volume(channel, source.mute ? 0 : MIX_MAX_VOLUME);  // before it starts: no blip
    Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0);
  }

  void Stop(AudioSource& source) override {
    const SourceKey key = KeyOf(source);
    for (int channel = 0; channel < kChannels; ++channel) {
      auto& owner = owners_[static_cast<std::size_t>(channel)];
      if (owner == key) {
        Mix_HaltChannel(channel);
        if (channel >= kOwnClipChannels) owner.reset();
      }
    }
  }

  void SetPaused(bool paused) override {
    if (paused) Mix_Pause(-1); else Mix_Resume(-1);
  }

  // The device's thread stops calling the mixer; it ends with the process.
  void SilenceForExit() override { SDL_PauseAudio(1); }

  void SetMute(AudioSource& source, bool mute) override {
    const SourceKey key = KeyOf(source);
    for (int channel = 0; channel < kChannels; ++channel) {
      if (owners_[static_cast<std::size_t>(channel)] == key) Mix_Volume(channel, mute ? 0 : MIX_MAX_VOLUME);
    }
  }

 private:
  // The source's reserved channel, or a reserved one nobody is playing on; -1 if none.
  int OwnChannel(const SourceKey& key) const {
    for (int channel = 0; channel < kOwnClipChannels; ++channel) {
      if (owners_[static_cast<std::size_t>(channel)] == key) return channel;
    }
    for (int channel = 0; channel < kOwnClipChannels; ++channel) {
      if (!owners_[static_cast<std::size_t>(channel)] || Mix_Playing(channel) == 0) return channel;
    }
    return -1;
  }

  // Loaded on first use and kept; a file that will not load is reported once.
  Mix_Chunk* Clip(const std::string& clip) {
    if (auto found = clips_.find(clip); found != clips_.end()) return found->second;
    const std::filesystem::path path = assets_dir_ / clip;
    // Read whole and checked first: a pipe or a device in a clip's place must not stall the
    // game. The chunk holds its own decoded samples, so the bytes can go once it is loaded.
    const Result<std::vector<uint8_t>> bytes = Assets().Read(path, kMaxSoundFileBytes);
    Mix_Chunk* chunk = nullptr;
    if (!bytes) {
      log_.Write("audio: cannot load \"" + clip + "\" (" + bytes.Error() + "); it stays silent");
    } else {
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
      if (chunk == nullptr) {
        log_.Write("audio: cannot load \"" + clip + "\" (" + Mix_GetError() + "); it stays silent");
      }
    }
    clips_.emplace(clip, chunk);
    return chunk;
  }

  std::filesystem::path assets_dir_;
  Log& log_;
  std::map<std::string, Mix_Chunk*> clips_;  // nullptr: could not be loaded
  std::array<std::optional<SourceKey>, kChannels> owners_{};
  bool warned_full_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlMixerBackend(const std::filesystem::path& assets_dir, Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Write(std::string("audio: no sound device (") + SDL_GetError() + "), the game runs silent");
    return std::make_unique<SilentAudioBackend>();
  }
  // Our clips are 22050 Hz: a device at that rate loads them without resampling.
  if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log.Write(std::string("audio: cannot open the sound device (") + Mix_GetError() + "), the game runs silent");
    return std::make_unique<SilentAudioBackend>(true);
  }
  return std::make_unique<SdlMixerBackend>(assets_dir, log);
}

}  // namespace lagoon
