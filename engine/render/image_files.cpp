// Image files through an ImageCodec.
#include "engine/render/image_files.h"


#include "engine/base/asset_files.h"
#include "engine/base/new_file.h"
#include "engine/render/image_header.h"
#include "engine/render/renderer.h"

namespace lagoon {

namespace {

// Size of the picture a file that does not decode leaves.
constexpr int kUndecodedSize = 4;

}  // namespace

Result<std::shared_ptr<const Texture>> TextureFromFile(ImageCodec& codec, const std::string& path) {
  FileFault fault = FileFault::kNone;
  Result<std::vector<uint8_t>> bytes = Assets().Read(path, kMaxImageFileBytes, &fault);
  // A folder holds no picture, just as an empty place does.
  if (fault == FileFault::kMissing || fault == FileFault::kFolder) return std::shared_ptr<const Texture>();
  if (!bytes) return Fail(bytes.Error());
  // Too large to hold is worth saying; any other file that does not decode gives the blank.
  if (const Result<ImageHeader> header = ReadImageHeader(*bytes)) {
    if (Status size = CheckImageSize(*header); !size) return Fail(path + ": " + size.Error());
  }
  Result<Texture> decoded = codec.Decode(*bytes);
  if (!decoded) return std::make_shared<const Texture>(Texture::Blank(kUndecodedSize, kUndecodedSize, PixelFormat::Rgba32));
  return std::make_shared<const Texture>(std::move(*decoded));
}

std::shared_ptr<const Sprite> SpriteFromTexture(std::shared_ptr<const Texture> texture, TexelRect rect, Vec2 pivot) {
  if (texture == nullptr) return nullptr;
  // The sprite shares ownership of the texture, so several sprites can show different rectangles
  // of one picture.
  return std::make_shared<const Sprite>(Sprite{std::move(texture), rect, pivot});
}

// Passes on each outcome of TextureFromFile: an error stays an error, a null texture becomes a
// null sprite, and the blank picture becomes an ordinary 4 x 4 sprite.
Result<std::shared_ptr<const Sprite>> SpriteFromFile(ImageCodec& codec, const std::string& path) {
  Result<std::shared_ptr<const Texture>> texture = TextureFromFile(codec, path);
  if (!texture) return Fail(texture.Error());
  if (*texture == nullptr) return std::shared_ptr<const Sprite>();
  const TexelRect whole{0, 0, (*texture)->width, (*texture)->height};
  return SpriteFromTexture(*texture, whole, Vec2(0.5f, 0.5f));
}

Status WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  // Whole or not at all: a full disk keeps the old picture rather than leaving half a new one.
  return ReplaceFile(path, bytes, 0644);
}

Status SpriteToJpeg(ImageCodec& codec, const Sprite& sprite, const std::string& path, int quality) {
  if (sprite.texture == nullptr) return Fail(path + ": the sprite has no texture");
  // Encoding comes before the file is opened, so a failed encode leaves any existing file as it
  // was.
  Result<std::vector<uint8_t>> bytes = codec.EncodeJpeg(*sprite.texture, quality);
  if (!bytes) return Fail(path + ": " + bytes.Error());
  return WriteFileBytes(path, *bytes);
}

Status SpriteToPng(ImageCodec& codec, const Sprite& sprite, const std::string& path) {
  if (sprite.texture == nullptr) return Fail(path + ": the sprite has no texture");
  Result<std::vector<uint8_t>> bytes = codec.EncodePng(*sprite.texture);
  if (!bytes) return Fail(path + ": " + bytes.Error());
  return WriteFileBytes(path, *bytes);
}

Status RenderTargetToPng(Renderer& renderer, RenderTargetId target, const std::string& path, bool alpha,
                         ImageCodec& codec) {
  // ReadActiveTarget takes no target of its own, so the switch has to come first.
  renderer.SetActiveTarget(target);
  Result<Texture> picture = renderer.ReadActiveTarget(alpha ? PixelFormat::Rgba32 : PixelFormat::Rgb24);
  if (!picture) return Fail(path + ": " + picture.Error());
  Result<std::vector<uint8_t>> bytes = codec.EncodePng(*picture);
  if (!bytes) return Fail(path + ": " + bytes.Error());
  return WriteFileBytes(path, *bytes);
}

}  // namespace lagoon
