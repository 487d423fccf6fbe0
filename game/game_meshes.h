// Registers the game's models (the dolphin, the fish, the toys and the wave) with the mesh
// library the renderer draws from, beside the engine's own shapes.
#pragma once

namespace lagoon {

class MeshLibrary;

void RegisterGameMeshes(MeshLibrary& library);

}  // namespace lagoon
