// WaterDepthCamera: asks its camera for the depth texture.
#include "game/util/WaterDepthCamera.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace lagoon {

void WaterDepthCamera::Set() {
  // A depth mode set already (by the scene or another component) is left as it is.
  Camera* camera = Owner().GetComponent<Camera>();
  if (camera != nullptr && !camera->depth_texture) camera->depth_texture = true;
}

}  // namespace lagoon
