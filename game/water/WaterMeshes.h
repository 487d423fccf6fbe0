// The models of what swims, floats and rolls in the water, built in code: the fish, the
// ball, the swim ring and the wave.
#pragma once

#include "engine/render/meshes.h"

namespace lagoon {

void BuildFishMesh(MeshData& mesh);      // a small lathed fish, head towards +Z, with a forked tail
void BuildBallMesh(MeshData& mesh);      // a striped beach ball, 0.35 in radius
void BuildSwimRingMesh(MeshData& mesh);  // a red and white ring lying flat, 0.59 in outer radius
void BuildWaveMesh(MeshData& mesh);      // a curling ridge of water, 2 wide, 3 high, 30 long

}  // namespace lagoon
