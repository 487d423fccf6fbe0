// SpriteAtlas: every sprite (UI images and world sprites) packed into a few large textures
// ("pages"), so that a whole screen of sprites draws in one call. Sprites are loaded the first
// time they are asked for; a page grows (doubling) before a new one is opened. The texels live
// on the GPU alone, and a page's texture is only as tall as its shelves need (a power of two,
// so texture coordinates stay exact as it grows); a grown page is a new texture. Needs a
// current GL context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vec.h"

namespace lagoon {

class Log;

// A texture region: `min` is the top-left texel corner (first row of the image), `max` the
// bottom-right one, in 0..1 texture units.
struct AtlasUv {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
};

struct AtlasPoint {
  int x = 0;
  int y = 0;
};

// Shelf packing of rectangles into a page that may grow. Growing keeps every rectangle
// already placed where it is, so only the texture coordinates change.
class AtlasPacker {
 public:
  AtlasPacker(int width, int height) : width_(width), height_(height) {}
  // The top-left corner for a w x h rectangle, or nothing when the page has no room.
  std::optional<AtlasPoint> Insert(int w, int h);
  void Grow(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The rows that hold shelves, from the top.
  int UsedHeight() const { return top_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;  // the next free column
  };
  int width_;
  int height_;
  int top_ = 0;  // the first row below the last shelf
  std::vector<Shelf> shelves_;
};

// What to draw a sprite with.
struct SpriteRef {
  unsigned int texture = 0;
  AtlasUv uv;
};

class SpriteAtlas {
 public:
  static constexpr int kFirstPageSize = 512;
  static constexpr int kPadding = 2;  // texels around each sprite, its edges repeated
  static constexpr int kMinTextureRows = 64;

  SpriteAtlas() = default;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;
  ~SpriteAtlas();

  Status Init(const std::filesystem::path& assets_dir, Log& log);
  // The sprite `name` (relative to the assets folder), loaded on first sight. An empty name
  // gives a plain white texel; so does a file that cannot be loaded, logged once.
  SpriteRef Find(std::string_view name);
  SpriteRef White() const;
  // Changes whenever a page's texture is replaced by a larger one, which moves the texture
  // coordinates of every sprite on it: a SpriteRef found before a change is stale after it.
  uint64_t Layout() const { return layout_; }
  // The texels of page `index`'s texture across and down.
  int PageTextureWidth(int index) const { return pages_[static_cast<size_t>(index)]->texture_width; }
  int PageTextureHeight(int index) const { return pages_[static_cast<size_t>(index)]->texture_height; }

 private:
  struct Page {
    unsigned int texture = 0;
    AtlasPacker packer{kFirstPageSize, kFirstPageSize};
    int texture_width = 0;   // the packer's width
    int texture_height = 0;  // at most the packer's height; none until the first upload
  };
  struct Placed {
    int page = -1;  // -1: not loadable, drawn plain
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Placed Load(std::string_view name);
  // A region of w x h texels plus padding; the page and corner, or page -1 when it cannot fit.
  Placed Allocate(int w, int h);
  int NewPage();
  // Replaces the page's texture by one of `width` x `height` texels holding what it held.
  void ResizeTexture(Page& page, int width, int height);
  // Puts a w x h block of RGBA texels (premultiplied, first row at the top) at x, y of the
  // page, growing its texture down to cover it.
  void Upload(Page& page, int x, int y, int w, int h, const unsigned char* rgba);
  SpriteRef RefOf(const Placed& placed) const;

  std::filesystem::path assets_dir_;
  Log* log_ = nullptr;
  int max_page_size_ = 2048;
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<std::string, Placed, NameHash, std::equal_to<>> sprites_;
  Placed white_;
  uint64_t layout_ = 0;
};

}  // namespace lagoon
