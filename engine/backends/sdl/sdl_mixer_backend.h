// The real sound device: plays the asset clips through SDL2_mixer. Without a usable audio
// device the game simply runs silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/base/log.h"

namespace lagoon {

// The largest sound file read, so a stray huge file cannot exhaust memory.
inline constexpr std::uintmax_t kMaxSoundFileBytes = std::uintmax_t{64} << 20;

// Opens the audio device. Clip names ("sounds/se_food.wav") are read relative to
// `assets_dir`, on first use; a clip that is no regular file within kMaxSoundFileBytes stays
// silent, after one log line. Never fails: with no device it returns a backend that plays
// nothing, after one log line. One such backend at a time (the mixer is process-wide).
std::unique_ptr<AudioBackend> CreateSdlMixerBackend(const std::filesystem::path& assets_dir, Log& log);

}  // namespace lagoon
