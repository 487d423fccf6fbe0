// The game's models by the names its scene and templates give them.
#include "game/game_meshes.h"

#include "engine/mesh/mesh_library.h"
#include "game/dolphin/DolphinMesh.h"
#include "game/water/WaterMeshes.h"

namespace lagoon {

void RegisterGameMeshes(MeshLibrary& library) {
  library.Register("dolphin", BuildDolphinMesh);
  library.Register("fish", BuildFishMesh);
  library.Register("ball", BuildBallMesh);
  library.Register("swim_ring", BuildSwimRingMesh);
  library.Register("wave", BuildWaveMesh);
  library.Register("sea", BuildSeaMesh);
  library.Register("target_ring", BuildTargetRingMesh);
}

}  // namespace lagoon
