// The models of what swims, floats and rolls in the water, built in code: the fish, the
// ball, the swim ring, the wave and the target ring.
#pragma once

#include "engine/mesh/meshes.h"

namespace lagoon {

void BuildFishMesh(MeshData& mesh);      // a deep, flat fish, head towards +Z, with a forked tail
void BuildBallMesh(MeshData& mesh);      // a striped beach ball, 0.35 in radius
void BuildSwimRingMesh(MeshData& mesh);  // a red and white ring lying flat, 0.59 in outer radius
void BuildWaveMesh(MeshData& mesh);      // a rolling crest with its foot under the water, 30 long
// The sea surface for the water material: a square of 10 units across, finely gridded for
// the water's waves, continued by ever wider cells out to 100 units across, so that scaled
// to the play area it reaches the horizon.
void BuildSeaMesh(MeshData& mesh);
// The target ring: a flat hoop in the X-Y plane, 0.75 in outer radius, its thickness along
// Z, so that a (s, s, 1) scale shrinks it without flattening it; the scene lays it on the water.
void BuildTargetRingMesh(MeshData& mesh);

}  // namespace lagoon
