// The SDL2_image codec: PNG and JPEG decoding and encoding for the engine's textures.
#pragma once

#include <memory>
#include <span>

#include "engine/render/texture.h"

struct SDL_Surface;

namespace lagoon {

std::unique_ptr<ImageCodec> CreateSdlImageCodec();

// A PNG's or JPEG's bytes as an SDL surface in the format SDL_image gives (the caller frees
// it), after the header is read: a picture over kMaxImageSide (image_header.h) on a side, or
// bytes that are no PNG or JPEG, fail before anything is decoded.
Result<SDL_Surface*> DecodeSurface(std::span<const uint8_t> bytes);

}  // namespace lagoon
