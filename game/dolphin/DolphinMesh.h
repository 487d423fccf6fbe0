// The dolphin's model, built in code: a smooth body with its head towards +Z (melon, a
// rostrum with its smile on the mouth's parting line at y = 0, where the lower jaw hinges),
// a curved dorsal fin, pectoral fins and flukes with thickness, and eyes with a highlight.
#pragma once

#include "engine/render/meshes.h"

namespace lagoon {

void BuildDolphinMesh(MeshData& mesh);

}  // namespace lagoon
