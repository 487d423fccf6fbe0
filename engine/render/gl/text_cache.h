// TextCache: UI strings rendered once each into a texture (white, with a soft dark outline
// so they read over the sky), kept by string and size. A small least-recently-used set, so
// a counter that changes often reuses the textures of the values it left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

typedef struct _TTF_Font TTF_Font;

namespace lagoon {

struct TextTexture {
  unsigned int texture = 0;
  int width = 0;   // texels
  int height = 0;
};

class TextCache {
 public:
  static constexpr int kCapacity = 32;  // strings kept at once

  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // Opens the font file (a regular file within kMaxUiFontBytes, font.h), which is then read
  // where the font's tables and glyphs are, never held whole; needs a current GL context for
  // what follows.
  Status Init(const std::filesystem::path& font_file);
  // `text` at `pixel_size`, rendered on a miss; nullptr when there is nothing to draw.
  const TextTexture* Get(std::string_view text, int pixel_size);
  int Renders() const { return renders_; }  // misses so far
  // The width in texels of `text` rendered at `pixel_size`, outline included; 0 before Init.
  float Measure(std::string_view text, int pixel_size);

 private:
  struct Entry {
    std::string text;
    int pixel_size = 0;
    uint64_t last_use = 0;
    TextTexture texture;
  };
  bool Render(Entry& entry);
  void UseSize(int pixel_size);
  void CloseFonts();

  int font_fd_ = -1;  // the checked file both fonts read from, as long as they are open
  uint64_t font_size_bytes_ = 0;
  TTF_Font* fill_ = nullptr;
  TTF_Font* outline_ = nullptr;
  int font_size_ = 0;
  bool ttf_started_ = false;
  std::vector<Entry> entries_;
  uint64_t uses_ = 0;
  int renders_ = 0;
};

}  // namespace lagoon
