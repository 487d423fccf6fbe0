// The models of what swims, floats and rolls in the water, built in code: the fish, the
// ball, the swim ring, the wave and the target ring.
#pragma once

#include "engine/render/meshes.h"

namespace lagoon {

void BuildFishMesh(MeshData& mesh);      // a small lathed fish, head towards +Z, with a forked tail
void BuildBallMesh(MeshData& mesh);      // a striped beach ball, 0.35 in radius
void BuildSwimRingMesh(MeshData& mesh);  // a red and white ring lying flat, 0.59 in outer radius
void BuildWaveMesh(MeshData& mesh);      // a curling ridge of water, 2 wide, 3 high, 30 long
// The target ring: a flat hoop in the X-Y plane, 0.75 in outer radius, its thickness along
// Z, so that a (s, s, 1) scale shrinks it without flattening it; the scene lays it on the water.
void BuildTargetRingMesh(MeshData& mesh);

}  // namespace lagoon
