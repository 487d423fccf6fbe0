// The wave's sweep.
#include "game/water/WaveScript.h"

#include "engine/audio/audio.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

void WaveScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_wave", se_wave, FieldKind::Setting);
}

void WaveScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<WaveScript>().Operation("MoveWave", &WaveScript::MoveWave);
}

// Sends the sweep in a fixed order: the old tween is dropped, the object is moved to the start,
// then it is switched on.
void WaveScript::MoveWave(int32_t sound_flag) {
  GameObject& wave = Owner();
  // A new wave starts over from the left, whatever the last one was doing.
  GetScene().Tweens().KillTarget(wave);
  // Moved before it is switched on, so that WaveLook reads the starting x when enabled. If the
  // wave is still active, WaveLook restarts on seeing x fall by more than 1.
  wave.SetPosition(kStart);
  wave.SetActive(true);
  const Handle<GameObject> self(&wave);
  // Holds a handle, not a reference, because the wave may be destroyed within the five seconds.
  GetScene().Tweens().MoveX(wave, kEndX, kSweepSeconds).OnComplete([self] {
    if (GameObject* done = self.Get()) done->SetActive(false);
  });
  if (sound_flag == 0 && audiosource) audiosource->PlayOneShot(se_wave);
}

}  // namespace lagoon
