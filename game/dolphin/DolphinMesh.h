// The dolphin's model, built in code: a lathed body with its head towards +Z, a swept-back
// dorsal fin, flippers, flat tail flukes and two eyes.
#pragma once

#include "engine/render/meshes.h"

namespace lagoon {

void BuildDolphinMesh(MeshData& mesh);

}  // namespace lagoon
