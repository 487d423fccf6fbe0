// DolphinPose: the dolphin's body language (the tail's beat, roll, pitch, a bend into a turn,
// the open mouth, a bob and a rise) and how it maps onto its mesh's generic deformation.
#pragma once

#include "engine/mesh/mesh_deform.h"

namespace lagoon {

// All zero is the dolphin lying still, straight and level, mouth shut.
struct DolphinPose {
  float tail_amplitude = 0.0f;  // height of the tail's beat at the flukes (units)
  float tail_speed = 0.0f;      // beats per second
  float roll = 0.0f;            // degrees about the body axis; 180 is belly up
  float pitch = 0.0f;           // degrees, nose up positive
  float bend = 0.0f;            // sideways curve into a turn, degrees over the body
  float mouth_open = 0.0f;      // 0 closed .. 1 open: the lower jaw drops
  float bob = 0.0f;             // vertical offset in units
  float rise = 0.0f;            // a held lift in units, on top of the bob: reaching up for something
};

// Linear blend of every parameter; t in [0, 1].
DolphinPose BlendPose(const DolphinPose& from, const DolphinPose& to, float t);

// The mesh deformation that shows the pose: the tail's beat is the wave that grows towards
// the back, the lower jaw the hinged front part.
MeshDeform ToMeshDeform(const DolphinPose& pose);

}  // namespace lagoon
