// AudioSource and the null audio backend that records the clips played.
#include "engine/audio/audio.h"

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

// Passes an audio source's play, stop and mute calls to the scene's audio backend, and records
// starts in the null backend. The source keeps its own playing and mute state and looks the
// backend up on each call, so it also works in a scene with none. A recorded start carries the
// object's path and the game time, or 0 without a clock.
void NullAudioBackend::Play(AudioSource& source, const std::string& clip, bool one_shot) {
  history_.Push(Played{clip, source.Owner().Path(), game_time_ != nullptr ? *game_time_ : 0.0, one_shot});
}

void NullAudioBackend::Stop(AudioSource&) {}

void AudioSource::DescribeFields(FieldVisitor& fields) {
  fields.String("clip", clip, FieldKind::Setting);
  fields.Bool("loop", loop, FieldKind::Setting);
  fields.Bool("play_on_awake", play_on_awake, FieldKind::Setting);
  fields.Bool("mute", mute, FieldKind::Setting);
  fields.Bool("playing", playing_, FieldKind::State);
}

AudioBackend* AudioSource::Backend() const { return GetScene().GetServices().audio; }

void AudioSource::Awake() {
  if (play_on_awake) Play();
}

void AudioSource::PlayOneShot(const std::string& one_clip) {
  // An empty clip name starts nothing and leaves no entry in the history.
  if (one_clip.empty()) return;
  if (AudioBackend* backend = Backend()) backend->Play(*this, one_clip, true);
}

void AudioSource::Play() {
  if (clip.empty()) return;
  playing_ = true;
  if (AudioBackend* backend = Backend()) backend->Play(*this, clip, false);
}

void AudioSource::Stop() {
  playing_ = false;
  if (AudioBackend* backend = Backend()) backend->Stop(*this);
}

void AudioSource::SetMute(bool value) {
  mute = value;
  if (AudioBackend* backend = Backend()) backend->SetMute(*this, value);
}

}  // namespace lagoon
