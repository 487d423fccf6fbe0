// MeshDeform: the generic deformation the lit vertex shader applies to a mesh along its local
// Z axis, from its back (lowest z) to its front (highest z): a wave travelling backwards that
// grows towards the back, a hinged lower front part, a sideways bend, a roll, a pitch and a
// bob. What the numbers mean for a particular model is for whoever fills them in.
#pragma once

#include "engine/base/vec.h"

namespace lagoon {

// How far below y = 0 the hinge's turn takes to reach its full angle.
inline constexpr float kHingeFade = 0.004f;

// All zero is the rest shape.
struct MeshDeform {
  float wave_amplitude = 0.0f;  // height of the travelling wave at the back end (units)
  float wave_speed = 0.0f;      // waves per second
  float roll = 0.0f;            // degrees about local Z
  float pitch = 0.0f;           // degrees about local X, front up positive
  float bend = 0.0f;            // sideways curve, degrees over the mesh's length
  float hinge_open = 0.0f;      // 0 shut .. 1 open: the front sixth below y = 0 turns down, 25 degrees at 1
  float bob = 0.0f;             // vertical offset in units
};

// Where the vertex shader moves a rest-shape point of a mesh spanning local z in
// [z_back, z_front] when the wave is at `phase` (in waves); its CPU twin, for tests.
Vec3 DeformPoint(const MeshDeform& deform, Vec3 point, float z_back, float z_front, float phase);

}  // namespace lagoon
