// WaveScript: the wave that sweeps across the water from left to right when the wave
// command is used. Toys it reaches are washed away (they see its "Wave" tag themselves).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class AudioSource;
class ComponentRegistry;

class WaveScript : public Component {
  LAGOON_COMPONENT(WaveScript)

 public:
  static inline const Vec3 kStart{-35.0f, 2.0f, -4.5f};
  static constexpr float kEndX = 35.0f;
  static constexpr float kSweepSeconds = 5.0f;

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  // Sends the wave from the left; sound_flag 0 plays its sound (it is the mute setting).
  void MoveWave(int32_t sound_flag);

  Handle<AudioSource> audiosource;
  std::string se_wave;
};

}  // namespace lagoon
