// Sprite atlas: loading, packing, growing and uploading the UI and world sprites.
#include "engine/backends/gl/sprite_atlas.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/backends/sdl/sdl_image_codec.h"
#include "engine/base/asset_files.h"
#include "engine/base/log.h"
#include "engine/render/image_files.h"

namespace lagoon {

std::optional<AtlasPoint> AtlasPacker::Insert(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // Best fit: the lowest shelf that takes it wastes the least height.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_) {
    if (h <= shelf.height && shelf.x + w <= width_ && (best == nullptr || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (best == nullptr) {
    if (top_ + h > height_) return std::nullopt;
    shelves_.push_back(Shelf{top_, h, 0});
    top_ += h;
    best = &shelves_.back();
  }
  AtlasPoint point{best->x, best->y};
  best->x += w;
  return point;
}

void AtlasPacker::Grow(int width, int height) {
  width_ = std::max(width_, width);
  height_ = std::max(height_, height);
}

SpriteAtlas::~SpriteAtlas() {
  for (const auto& page : pages_) {
    if (page->texture != 0) glDeleteTextures(1, &page->texture);
  }
}

Status SpriteAtlas::Init(const std::filesystem::path& assets_dir, Log& log) {
  assets_dir_ = assets_dir;
  log_ = &log;
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  if (max_size < kFirstPageSize) {
    return Fail("UI sprites: the GL texture size limit (" + std::to_string(max_size) + ") is too small");
  }
  max_page_size_ = std::min(2048, static_cast<int>(max_size));
  // A small white block on the first page: plain quads batch with the sprites.
  white_ = Allocate(4, 4);
  if (white_.page < 0) {
    return Fail("UI sprites: could not create the atlas");
  }
  const int side = white_.w + 2 * kPadding;
  const std::vector<unsigned char> white(static_cast<size_t>(side * side * 4), 255);
  Upload(*pages_[0], white_.x - kPadding, white_.y - kPadding, side, side, white.data());
  return {};
}

SpriteRef SpriteAtlas::White() const {
  SpriteRef ref = RefOf(white_);
  // The block's centre: no filtering reaches its edge.
  const Vec2 centre = (ref.uv.min + ref.uv.max) * 0.5f;
  ref.uv = AtlasUv{centre, centre};
  return ref;
}

SpriteRef SpriteAtlas::Find(std::string_view name) {
  if (name.empty()) return White();
  auto found = sprites_.find(name);
  if (found == sprites_.end()) found = sprites_.emplace(std::string(name), Load(name)).first;
  return found->second.page < 0 ? White() : RefOf(found->second);
}

SpriteRef SpriteAtlas::RefOf(const Placed& placed) const {
  const Page& page = *pages_[static_cast<size_t>(placed.page)];
  const Vec2 size(static_cast<float>(page.texture_width), static_cast<float>(page.texture_height));
  const Vec2 min(static_cast<float>(placed.x), static_cast<float>(placed.y));
  const Vec2 max(static_cast<float>(placed.x + placed.w), static_cast<float>(placed.y + placed.h));
  return SpriteRef{page.texture, AtlasUv{min / size, max / size}};
}

SpriteAtlas::Placed SpriteAtlas::Load(std::string_view name) {
  const std::filesystem::path path = assets_dir_ / std::filesystem::path(std::string(name));
  // Read whole and checked first: a pipe or a device among the sprites must not stall the game.
  const Result<std::vector<uint8_t>> bytes = Assets().Read(path, kMaxImageFileBytes);
  if (!bytes) {
    log_->Write("sprite " + bytes.Error() + "; drawn plain");
    return Placed{};
  }
  const Result<SDL_Surface*> decoded = DecodeSurface(*bytes);
  if (!decoded) {
    log_->Write("sprite " + path.string() + ": " + decoded.Error() + "; drawn plain");
    return Placed{};
  }
  SDL_Surface* loaded = *decoded;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    log_->Write("sprite " + path.string() + " could not be converted (" + SDL_GetError() + "); drawn plain");
    return Placed{};
  }
  // Larger than a page: shrunk to fit, since it cannot be drawn at full size anyway.
  const int limit = max_page_size_ - 2 * kPadding;
  if (rgba->w > limit || rgba->h > limit) {
    const float scale = static_cast<float>(limit) / static_cast<float>(std::max(rgba->w, rgba->h));
    const int w = std::max(1, static_cast<int>(static_cast<float>(rgba->w) * scale));
    const int h = std::max(1, static_cast<int>(static_cast<float>(rgba->h) * scale));
    SDL_Surface* shrunk = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shrunk != nullptr) {
      SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(rgba, nullptr, shrunk, nullptr);
    }
    SDL_FreeSurface(rgba);
    rgba = shrunk;
    if (rgba == nullptr) return Placed{};
  }
  Placed placed = Allocate(rgba->w, rgba->h);
  if (placed.page < 0) {
    log_->Write("sprite " + path.string() + " does not fit the atlas; drawn plain");
    SDL_FreeSurface(rgba);
    return Placed{};
  }
  const int padded_w = placed.w + 2 * kPadding;
  const int padded_h = placed.h + 2 * kPadding;
  std::vector<unsigned char> block(static_cast<size_t>(padded_w) * static_cast<size_t>(padded_h) * 4);
  SDL_LockSurface(rgba);
  const auto* source = static_cast<const unsigned char*>(rgba->pixels);
  // Each texel premultiplied, so filtering never darkens the soft edges; the edge rows and
  // columns are repeated into the padding, so neighbours never bleed in.
  unsigned char* row = block.data();
  for (int y = -kPadding; y < placed.h + kPadding; ++y) {
    const int sy = std::clamp(y, 0, placed.h - 1);
    for (int x = -kPadding; x < placed.w + kPadding; ++x) {
      const int sx = std::clamp(x, 0, placed.w - 1);
      const unsigned char* texel = source + sy * rgba->pitch + sx * 4;
      const unsigned a = texel[3];
      row[0] = static_cast<unsigned char>((texel[0] * a + 127) / 255);
      row[1] = static_cast<unsigned char>((texel[1] * a + 127) / 255);
      row[2] = static_cast<unsigned char>((texel[2] * a + 127) / 255);
      row[3] = static_cast<unsigned char>(a);
      row += 4;
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  Upload(*pages_[static_cast<size_t>(placed.page)], placed.x - kPadding, placed.y - kPadding, padded_w, padded_h,
         block.data());
  return placed;
}

SpriteAtlas::Placed SpriteAtlas::Allocate(int w, int h) {
  const int padded_w = w + 2 * kPadding;
  const int padded_h = h + 2 * kPadding;
  if (padded_w > max_page_size_ || padded_h > max_page_size_) return Placed{};
  if (pages_.empty()) NewPage();
  for (int index = 0;; ++index) {
    if (index == static_cast<int>(pages_.size())) NewPage();
    Page& page = *pages_[static_cast<size_t>(index)];
    for (;;) {
      if (auto point = page.packer.Insert(padded_w, padded_h)) {
        return Placed{index, point->x + kPadding, point->y + kPadding, w, h};
      }
      if (page.packer.Width() >= max_page_size_) break;
      const int size = page.packer.Width() * 2;
      page.packer.Grow(size, size);
      if (page.texture_height > 0) ResizeTexture(page, size, page.texture_height);
      page.texture_width = size;
    }
  }
}

namespace {

// A texture name for a page, sampled linearly and clamped; no storage yet.
GLuint NewPageTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

int SpriteAtlas::NewPage() {
  auto page = std::make_unique<Page>();
  page->texture_width = kFirstPageSize;
  page->texture = NewPageTexture();
  pages_.push_back(std::move(page));
  return static_cast<int>(pages_.size()) - 1;
}

void SpriteAtlas::ResizeTexture(Page& page, int width, int height) {
  // A new texture, the texels kept copied into it on the GPU through a framebuffer of our own,
  // then the old one deleted: no copy of the page is held in memory, and only while it grows
  // are there two. Whatever the frame had bound is put back.
  GLint draw_framebuffer = 0;
  GLint read_framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_framebuffer);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  const GLuint grown = NewPageTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, grown, 0);
  constexpr GLfloat kClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glClearBufferfv(GL_COLOR, 0, kClear);
  const int keep_w = std::min(page.texture_width, width);
  const int keep_h = std::min({page.texture_height, height, page.packer.UsedHeight()});
  if (keep_w > 0 && keep_h > 0) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, keep_w, keep_h);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_framebuffer));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_framebuffer));
  if (scissor == GL_TRUE) glEnable(GL_SCISSOR_TEST);
  glDeleteTextures(1, &page.texture);
  page.texture = grown;
  page.texture_width = width;
  page.texture_height = height;
  ++layout_;
}

void SpriteAtlas::Upload(Page& page, int x, int y, int w, int h, const unsigned char* rgba) {
  if (y + h > page.texture_height) {
    // A power of two as the coordinates' divisor keeps every one exact as the texture grows.
    int rows = kMinTextureRows;
    while (rows < y + h) rows *= 2;
    ResizeTexture(page, page.texture_width, std::min(rows, page.packer.Height()));
  }
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace lagoon
