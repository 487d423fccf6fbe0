// Texture: the blank picture every decoder and reader starts from.
#include "engine/render/texture.h"

namespace lagoon {

Texture Texture::Blank(int width, int height, PixelFormat format) {
  Texture texture;
  texture.width = width;
  texture.height = height;
  texture.format = format;
  texture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(texture.Channels()), 0);
  return texture;
}

}  // namespace lagoon
