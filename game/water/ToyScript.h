// ToyScript: a thrown ball or swim ring. It lands and floats until the dolphin fetches it
// and throws it back to the player, or until the wave washes it away.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

class AudioSource;
class ComponentRegistry;
class ManagerScript;
class Rigidbody;

class ToyScript : public Component {
  LAGOON_COMPONENT(ToyScript)

 public:
  static constexpr float kBobDepth = 0.1f;
  static constexpr int kBobLoops = 20;          // 80 s of bobbing, then it rests
  static constexpr float kBobSeconds = 4.0f;
  static constexpr float kSettleSeconds = 1.0f;
  static constexpr float kReturnDrop = 1.4f;    // throws start this far below the camera
  static constexpr float kReturnPower = 1.5f;
  static constexpr float kReturnSeconds = 0.8f;

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnDisable() override;  // also on destruction: the floating stops with the toy

  void setManagerScript(ManagerScript& manager);  // the thrower hands itself over
  // Landing; the trigger and the end of the throw both call it, only the first one counts.
  void WaterHit();
  void CatchToy();   // the dolphin has it in its mouth
  void ReturnToy();  // flies back to where throws start, then goes

  Handle<ManagerScript> ms;
  int32_t toystate = 0;  // 0 in flight, 1 floating, 3 caught by the dolphin
  Handle<Rigidbody> rb;
  float WaterSurfaceY = 0.0f;
  Handle<AudioSource> audiosource;
  Tween sequence;  // the floating
};

}  // namespace lagoon
