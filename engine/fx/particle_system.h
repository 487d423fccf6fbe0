// ParticleSystem: an effect that can be played and stopped. The renderer draws what a
// playing system emits; the game only starts, stops and asks.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace lagoon {

class ParticleSystem : public Component {
  LAGOON_COMPONENT(ParticleSystem)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Bool("play_on_awake", play_on_awake, FieldKind::Setting);
    fields.Bool("playing", playing_, FieldKind::State);
  }
  void Awake() override {
    if (play_on_awake) playing_ = true;
  }

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }

  bool play_on_awake = false;

 private:
  bool playing_ = false;
};

}  // namespace lagoon
