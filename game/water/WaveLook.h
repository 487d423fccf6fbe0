// WaveLook: how the wave shows its sweep. The rules carry the wave's object from far off the
// left across the water in five seconds, first out of sight and then across the screen in
// half a second; this draws, on top of that transform, a low swell that rises at the left
// of the screen from the first frame, surges on with the object once it catches up (so the
// drawn crest is where the object takes toys), and breaks in foam once past the dolphin.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

// Where the crest is drawn and how tall, from the time since the wave was sent and where
// the rules have put its object; `joined` once the object has caught up with the swell.
struct WaveShape {
  float crest_x = 0.0f;  // world X of the drawn crest
  float height = 0.0f;   // 0 flat .. 1 the full crest
  float breaking = 0.0f; // 0 whole .. 1 broken and gone under
  bool joined = false;
};
WaveShape WaveShapeAt(float seconds, float object_x, bool joined_before);

class WaveLook : public Component {
  LAGOON_COMPONENT(WaveLook)

 public:
  static constexpr float kSwellStartX = -5.0f;  // just inside the left of the screen, far out
  static constexpr float kSwellSpeed = 1.2f;    // units a second while it gathers
  static constexpr float kRiseSeconds = 1.2f;   // from a low swell to the full crest
  static constexpr float kLowSwell = 0.35f;     // its height at the first frame
  static constexpr float kBreakFromX = 1.5f;    // past the dolphin's home it breaks...
  static constexpr float kBreakOverX = 5.0f;    // ...and has gone under this much further on
  static constexpr float kSinkDepth = 0.45f;    // how far a flat or broken crest is drawn down
  static constexpr float kCrestHeight = 0.36f;  // the full crest above the water

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void LateUpdate() override;

  // The water's height above its rest at world x, on the line of the drawn crest, in units.
  float SurfaceAt(float x) const;
  // A toy washed away here: a burst of spray where it was.
  void WashAway(Vec3 where);

  float crest_x = 0.0f;
  float height = 0.0f;
  float breaking = 0.0f;

 private:
  void Restart();
  double started_ = 0.0;
  float last_x_ = 0.0f;
  bool joined_ = false;
  double wash_until_ = -1.0;
};

}  // namespace lagoon
