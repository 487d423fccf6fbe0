// The dolphin's model, built in code: a smooth body with its head towards +Z (melon, a
// rostrum with its smile on the mouth's parting line at y = 0, where the lower jaw hinges),
// a curved dorsal fin, pectoral fins and flukes with thickness, and eyes with a highlight.
// In front of the hinge the head is parted along the mouth, lined with a palate above and
// the floor of the mouth below, so an open jaw shows the inside of the mouth.
#pragma once

#include "engine/mesh/meshes.h"

namespace lagoon {

void BuildDolphinMesh(MeshData& mesh);

// Where the mesh's deformation hinges the lower jaw for a model reaching back to z_back.
float JawHinge(float z_back);

// The model's extent along z, back (x) to front (y), on which its deformation is measured.
Vec2 DolphinSpan();

}  // namespace lagoon
