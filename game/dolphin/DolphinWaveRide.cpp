// DolphinWaveRide: following the water under the dolphin while a wave goes by.
#include "game/dolphin/DolphinWaveRide.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "game/water/WaveLook.h"

namespace lagoon {

// Each late update samples the water's height and slope at the dolphin's x, eases the stored ride
// towards them and adds the result to the mesh's deform. FollowWave takes the last ride by value
// and returns the next, so the component's `ride` is the only state carried between frames.
WaveRide FollowWave(WaveRide ride, float surface, float slope, float delta) {
  const float roll = std::clamp(slope * DolphinWaveRide::kRollPerSlope, -DolphinWaveRide::kMaxRoll,
                                DolphinWaveRide::kMaxRoll);
  auto follow = [delta](float now, float target) {
    // Magnitudes are compared, not signs: 0.2 towards 0.5 lifts at 14, 0.5 towards 0 settles at
    // 2.2.
    const bool growing = std::abs(target) > std::abs(now);
    const float rate = growing ? DolphinWaveRide::kLiftRate : DolphinWaveRide::kSettleRate;
    return now + (target - now) * SmoothingFactor(rate, delta);
  };
  ride.rise = follow(ride.rise, surface);
  ride.roll = follow(ride.roll, roll);
  return ride;
}

void DolphinWaveRide::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "wave", wave);
  fields.Float("rise", ride.rise, FieldKind::State);
  fields.Float("roll", ride.roll, FieldKind::State);
}

void DolphinWaveRide::LateUpdate() {
  auto* mesh = Owner().GetComponent<MeshRenderer>();
  if (mesh == nullptr) return;
  const float x = Owner().Position().x;
  float surface = 0.0f, slope = 0.0f;
  // With no wave bound both targets stay zero, so a ride under way eases out.
  if (const WaveLook* look = wave.Get()) {
    constexpr float kStep = 0.05f;
    surface = look->SurfaceAt(x);
    slope = (look->SurfaceAt(x + kStep) - look->SurfaceAt(x - kStep)) / (2.0f * kStep);
  }
  ride = FollowWave(ride, surface, slope, static_cast<float>(GetScene().Clock().Delta()));
  mesh->deform.bob += ride.rise;
  mesh->deform.roll += ride.roll;
}

}  // namespace lagoon
