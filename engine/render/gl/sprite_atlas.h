// SpriteAtlas: every sprite (UI images and world sprites) packed into a few large textures
// ("pages"), so that a whole screen of sprites draws in one call. Sprites are loaded the first
// time they are asked for; a page grows (doubling) before a new one is opened. Needs a
// current GL context.
#pragma once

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

  SpriteAtlas() = default;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;
  ~SpriteAtlas();

  Status Init(const std::filesystem::path& assets_dir, Log& log);
  // The sprite `name` (relative to the assets folder), loaded on first sight. An empty name
  // gives a plain white texel; so does a file that cannot be loaded, logged once.
  SpriteRef Find(std::string_view name);
  SpriteRef White() const;
  int PageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    unsigned int texture = 0;
    AtlasPacker packer{kFirstPageSize, kFirstPageSize};
    std::vector<unsigned char> pixels;  // RGBA, premultiplied, first row at the top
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
  void GrowPage(Page& page, int size);
  void Upload(const Page& page, int x, int y, int w, int h) const;
  SpriteRef RefOf(const Placed& placed) const;

  std::filesystem::path assets_dir_;
  Log* log_ = nullptr;
  int max_page_size_ = 2048;
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<std::string, Placed, NameHash, std::equal_to<>> sprites_;
  Placed white_;
};

}  // namespace lagoon
