// Mesh simplification by edge collapse with a bound on the geometric error: any mesh, whatever
// made it, gets cheaper versions of itself for drawing far away, each with the distance its
// surface may stray from the original's, so a renderer knows at what size the change is too
// small to see.
#pragma once

#include "engine/mesh/meshes.h"

namespace lagoon {

// Neighbouring vertices whose colours differ by more than this (in any channel) mark an edge
// of the pattern (a stripe, a panel, a painted line) rather than shading: the triangles
// between them stay as they are, so the pattern keeps its place.
inline constexpr float kColorStep = 0.25f;

struct SimplifiedMesh {
  MeshData mesh;
  float error = 0.0f;  // how far its surface strays from the input's, in the input's units
};

// The input with as many edges collapsed as keeps its surface within `max_error` units of the
// original. The vertices kept are the input's own, normals and colours included; triangles
// across a colour step and the mesh's open borders are never changed. Triangles with a
// corner out of range or not finite are dropped first. Bounds are the input's.
SimplifiedMesh SimplifyMesh(const MeshData& mesh, float max_error);

}  // namespace lagoon
