// The SDL2_image codec: PNG and JPEG decoding and encoding for the engine's textures.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace lagoon {

std::unique_ptr<ImageCodec> CreateSdlImageCodec();

}  // namespace lagoon
