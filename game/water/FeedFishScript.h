// FeedFishScript: a thrown fish. It lands on the water (or bounces off the dolphin), bobs, sinks
// (fading out) and removes itself; a fish thrown straight into the dolphin's mouth is
// removed by the manager.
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

// Where a fish that came down at `at` on the dolphin's body floats instead: just outside the
// body's box, out to a flank or ahead of the head; `at` itself when it is clear of the body.
Vec3 FloatingPlaceBeside(const GameObject& dolphin, Vec3 at);

class FeedFishScript : public Component {
  LAGOON_COMPONENT(FeedFishScript)

 public:
  static constexpr float kBobDepth = 0.1f;     // how far below the surface a bob dips
  static constexpr float kSinkDepth = 2.5f;    // how far it sinks before it goes
  static constexpr int kBobLoops = 10;         // down and up five times
  static constexpr float kBobSeconds = 4.0f;
  static constexpr float kSettleSeconds = 1.0f;
  static constexpr float kRollSeconds = 0.3f;
  static constexpr float kSinkSeconds = 10.0f;
  static constexpr float kFadeSeconds = 3.0f;    // from the start of the sink to out of sight
  static constexpr double kSplashSeconds = 0.4;  // how long the spray of a catch lasts

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;
  void OnTriggerEnter(GameObject& other) override;

  void setManagerScript(ManagerScript& manager);  // the thrower hands itself over
  // Landing; the trigger and the end of the throw both call it, only the first one counts.
  void WaterHit();
  // Stops the fish's jump where it is and removes the fish (it has been eaten).
  void EatFishEnd(Tween dojump);

  Handle<ManagerScript> ms;
  int32_t fishstate = 0;  // 0 in flight, 1 landed
  Handle<Rigidbody> rb;
  float WaterSurfaceY = 0.0f;
  Handle<AudioSource> audiosource;
  Handle<GameObject> splash;  // the spray shown where it is eaten
};

}  // namespace lagoon
