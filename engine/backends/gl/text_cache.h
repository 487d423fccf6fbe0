// TextCache: UI strings rendered once each into a texture (white, with a soft dark outline
// so they read over the sky), kept by string and size. A small least-recently-used set, so
// a counter that changes often reuses the textures of the values it left behind. Each
// character comes from the Latin face when it has the glyph, else from the Japanese face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/render/font.h"

typedef struct _TTF_Font TTF_Font;

namespace lagoon {

struct TextTexture {
  unsigned int texture = 0;
  int width = 0;   // texels
  int height = 0;
};

enum class UiFaceId { kLatin, kJapanese };

// A stretch of a string drawn in one face: bytes [begin, begin + length).
struct FaceRun {
  UiFaceId face = UiFaceId::kLatin;
  size_t begin = 0;
  size_t length = 0;
  bool operator==(const FaceRun&) const = default;
};

class TextCache {
 public:
  static constexpr int kCapacity = 32;  // strings kept at once

  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // Opens each font file (a regular file within kMaxUiFontBytes, font.h), which is then read
  // where the font's tables and glyphs are, never held whole; needs a current GL context for
  // what follows.
  Status Init(const UiFonts& fonts);
  // `text` at `pixel_size`, rendered on a miss; nullptr when there is nothing to draw.
  const TextTexture* Get(std::string_view text, int pixel_size);
  int Renders() const { return renders_; }  // misses so far
  // The width in texels of `text` rendered at `pixel_size`, outline included; 0 before Init.
  float Measure(std::string_view text, int pixel_size);
  // `text` cut where the face changes; a blank stays in the face before it. Empty before Init.
  std::vector<FaceRun> FaceRuns(std::string_view text) const;

 private:
  struct Entry {
    std::string text;
    int pixel_size = 0;
    uint64_t last_use = 0;
    TextTexture texture;
  };
  // One file's bytes and the two fonts (fill, outline) that read from them while open.
  struct Face {
    int fd = -1;  // the checked file both its fonts read from, as long as they are open
    uint64_t size_bytes = 0;
    TTF_Font* fill = nullptr;
    TTF_Font* outline = nullptr;
  };
  Status OpenFace(Face& face, const std::filesystem::path& file);
  bool Render(Entry& entry);
  void UseSize(int pixel_size);
  void CloseFonts();
  Face& FaceOf(UiFaceId id) { return id == UiFaceId::kLatin ? latin_ : japanese_; }

  Face latin_;
  Face japanese_;
  int font_size_ = 0;
  bool ttf_started_ = false;
  std::vector<Entry> entries_;
  uint64_t uses_ = 0;
  int renders_ = 0;
};

}  // namespace lagoon
