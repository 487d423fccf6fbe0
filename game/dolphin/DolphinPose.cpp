// DolphinPose: blending poses and turning one into the mesh's deformation.
#include "game/dolphin/DolphinPose.h"

namespace lagoon {

// Turns poses into something the mesh can show: one function mixes two poses field by field, the
// other copies a pose into the deformation's fields. Neither keeps state, so a blended pose can be
// passed straight on to the conversion.
DolphinPose BlendPose(const DolphinPose& from, const DolphinPose& to, float t) {
  // Angles mix as plain numbers without wrapping: roll from 350 to 10 at t 0.5 gives 180, not 0.
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  DolphinPose out;
  out.tail_amplitude = mix(from.tail_amplitude, to.tail_amplitude);
  out.tail_speed = mix(from.tail_speed, to.tail_speed);
  out.roll = mix(from.roll, to.roll);
  out.pitch = mix(from.pitch, to.pitch);
  out.bend = mix(from.bend, to.bend);
  out.mouth_open = mix(from.mouth_open, to.mouth_open);
  out.bob = mix(from.bob, to.bob);
  out.rise = mix(from.rise, to.rise);
  return out;
}

MeshDeform ToMeshDeform(const DolphinPose& pose) {
  MeshDeform deform;
  deform.wave_amplitude = pose.tail_amplitude;
  deform.wave_speed = pose.tail_speed;
  deform.roll = pose.roll;
  deform.pitch = pose.pitch;
  deform.bend = pose.bend;
  deform.hinge_open = pose.mouth_open;
  deform.bob = pose.bob + pose.rise;
  return deform;
}

}  // namespace lagoon
