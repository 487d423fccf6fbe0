// Image files: textures and sprites from PNG or JPEG files, sprites and render targets
// written out as files, through whichever ImageCodec the platform gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/result.h"
#include "engine/render/texture.h"

namespace lagoon {

class Renderer;
enum class RenderTargetId : uint32_t;

// The largest image file read, so a stray huge file cannot exhaust memory.
inline constexpr std::uintmax_t kMaxImageFileBytes = std::uintmax_t{64} << 20;

// Null when no file exists at `path`, or a folder does. A file that does not decode still
// gives a texture, the 4 x 4 blank one. Errors, each naming the path: a file that cannot be
// read, one that is not a regular file (a pipe, a device), one over kMaxImageFileBytes, and a
// picture over kMaxImageSide (image_header.h) on a side, refused before it is decoded.
Result<std::shared_ptr<const Texture>> TextureFromFile(ImageCodec& codec, const std::string& path);
// Null when `texture` is.
std::shared_ptr<const Sprite> SpriteFromTexture(std::shared_ptr<const Texture> texture, TexelRect rect, Vec2 pivot);
// The whole picture, pivot in the middle; null when no file exists at `path`; otherwise as
// TextureFromFile.
Result<std::shared_ptr<const Sprite>> SpriteFromFile(ImageCodec& codec, const std::string& path);
// The sprite's whole texture (not only its rectangle), replacing any file at `path`; the
// folder must exist.
Status SpriteToJpeg(ImageCodec& codec, const Sprite& sprite, const std::string& path, int quality);
Status SpriteToPng(ImageCodec& codec, const Sprite& sprite, const std::string& path);
// Makes `target` the active render target (it stays so) and writes what it holds as a PNG,
// with its alpha channel or without.
Status RenderTargetToPng(Renderer& renderer, RenderTargetId target, const std::string& path, bool alpha,
                         ImageCodec& codec);

// Writes `bytes` to `path`, replacing it (a link there itself, never what it points to) only
// once the new file is complete; the failure names the path.
Status WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace lagoon
