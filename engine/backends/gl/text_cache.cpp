// Text cache: rendering UI strings with the outline, face by face, and keeping the recent ones.
#include "engine/backends/gl/text_cache.h"

#include <SDL2/SDL.h>
#include <unistd.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "engine/base/file_read.h"

namespace lagoon {
namespace {

constexpr SDL_Color kFillColor{255, 255, 255, 255};
constexpr SDL_Color kOutlineColor{20, 30, 50, 255};
constexpr unsigned kOutlineAlpha = 140;  // of 255: soft, so the outline frames without shouting

int OutlineWidth(int pixel_size) { return std::max(1, pixel_size / 18); }

// One code point of UTF-8 at `at` and its length; a broken sequence reads as U+FFFD, one byte.
char32_t NextCodePoint(std::string_view text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  length = 1;
  if (lead < 0x80) return lead;
  if (extra == 0 || at + extra >= text.size()) return 0xFFFD;
  char32_t cp = lead & (0x3Fu >> extra);
  for (size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  length = extra + 1;
  return cp;
}

// A rendered run's coverage placed on the line: x, y from the line's start and baseline.
struct Layer {
  SDL_Surface* surface = nullptr;
  int x = 0;
  int y = 0;
  bool outline = false;
};

// The larger of each texel's coverage and the layer's, into `mask` (w x h, from `origin`).
void MaxInto(std::vector<uint8_t>& mask, int width, const Layer& layer, int origin_x, int origin_y) {
  SDL_Surface* surface = layer.surface;
  SDL_LockSurface(surface);
  const SDL_PixelFormat* format = surface->format;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch);
    uint8_t* out = mask.data() + static_cast<size_t>(layer.y - origin_y + y) * static_cast<size_t>(width) +
                   static_cast<size_t>(layer.x - origin_x);
    for (int x = 0; x < surface->w; ++x) {
      const auto alpha = static_cast<uint8_t>((row[x] & format->Amask) >> format->Ashift);
      out[x] = std::max(out[x], alpha);
    }
  }
  SDL_UnlockSurface(surface);
}

// A font's view of the open file: FreeType reads its tables and glyphs where they are, so a
// font of tens of megabytes costs only what is looked up. Each view has its own position.
struct FontFileView {
  int fd = -1;
  Sint64 size = 0;
  Sint64 at = 0;
};

FontFileView& ViewOf(SDL_RWops* stream) { return *static_cast<FontFileView*>(stream->hidden.unknown.data1); }

Sint64 ViewSize(SDL_RWops* stream) { return ViewOf(stream).size; }

Sint64 ViewSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  FontFileView& view = ViewOf(stream);
  const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? view.at : view.size;
  if (offset < -from || offset > view.size - from) return SDL_SetError("seek outside the font file");
  view.at = from + offset;
  return view.at;
}

size_t ViewRead(SDL_RWops* stream, void* out, size_t size, size_t count) {
  FontFileView& view = ViewOf(stream);
  if (size == 0 || count == 0) return 0;
  const size_t want = size * count;
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(view.fd, static_cast<char*>(out) + got, want - got, static_cast<off_t>(view.at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // an error, or a file cut short since it was opened: the glyph fails
    got += static_cast<size_t>(n);
    view.at += n;
  }
  return got / size;
}

size_t ViewWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int ViewClose(SDL_RWops* stream) {
  delete &ViewOf(stream);
  SDL_FreeRW(stream);
  return 0;
}

SDL_RWops* OpenView(int fd, uint64_t size) {
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return nullptr;
  stream->size = ViewSize;
  stream->seek = ViewSeek;
  stream->read = ViewRead;
  stream->write = ViewWrite;
  stream->close = ViewClose;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = new FontFileView{fd, static_cast<Sint64>(size), 0};
  return stream;
}

}  // namespace

TextCache::~TextCache() {
  for (Entry& entry : entries_) {
    if (entry.texture.texture != 0) glDeleteTextures(1, &entry.texture.texture);
  }
  CloseFonts();
  if (ttf_started_) TTF_Quit();
}

void TextCache::CloseFonts() {
  for (Face* face : {&latin_, &japanese_}) {
    if (face->fill != nullptr) TTF_CloseFont(face->fill);
    if (face->outline != nullptr) TTF_CloseFont(face->outline);
    face->fill = face->outline = nullptr;
    if (face->fd >= 0) ::close(face->fd);
    face->fd = -1;
  }
}

Status TextCache::OpenFace(Face& face, const std::filesystem::path& file) {
  // Checked first: a pipe or a device in the font's place must not stall the start.
  Result<OpenedFile> opened = OpenRegularFile(file, kMaxUiFontBytes);
  if (!opened) return Fail("UI text: could not open the font " + opened.Error());
  face.fd = opened->fd;
  face.size_bytes = opened->size;
  auto open = [&] {
    SDL_RWops* stream = OpenView(face.fd, face.size_bytes);
    return stream != nullptr ? TTF_OpenFontRW(stream, 1, font_size_) : nullptr;
  };
  face.fill = open();
  face.outline = open();
  if (face.fill == nullptr || face.outline == nullptr) {
    return Fail("UI text: could not open the font " + file.string() + ": " + TTF_GetError());
  }
  TTF_SetFontHinting(face.fill, TTF_HINTING_LIGHT);
  TTF_SetFontHinting(face.outline, TTF_HINTING_LIGHT);
  TTF_SetFontOutline(face.outline, OutlineWidth(font_size_));
  return {};
}

Status TextCache::Init(const UiFonts& fonts) {
  if (!ttf_started_) {
    if (TTF_Init() != 0) {
      return Fail(std::string("UI text: SDL_ttf could not start: ") + TTF_GetError());
    }
    ttf_started_ = true;
  }
  CloseFonts();
  font_size_ = 32;
  if (Status opened = OpenFace(latin_, fonts.latin); !opened) {
    CloseFonts();
    return opened;
  }
  if (Status opened = OpenFace(japanese_, fonts.japanese); !opened) {
    CloseFonts();
    return opened;
  }
  entries_.reserve(kCapacity);
  return {};
}

std::vector<FaceRun> TextCache::FaceRuns(std::string_view text) const {
  std::vector<FaceRun> runs;
  if (latin_.fill == nullptr) return runs;
  for (size_t at = 0; at < text.size();) {
    size_t length = 1;
    const char32_t cp = NextCodePoint(text, at, length);
    UiFaceId face = UiFaceId::kJapanese;
    if (cp == U' ' && !runs.empty()) {
      face = runs.back().face;  // a blank never splits a run
    } else if (TTF_GlyphIsProvided32(latin_.fill, cp) != 0) {
      face = UiFaceId::kLatin;
    }
    if (!runs.empty() && runs.back().face == face) {
      runs.back().length += length;
    } else {
      runs.push_back(FaceRun{face, at, length});
    }
    at += length;
  }
  return runs;
}

const TextTexture* TextCache::Get(std::string_view text, int pixel_size) {
  if (latin_.fill == nullptr || text.empty() || pixel_size <= 0) return nullptr;
  ++uses_;
  for (Entry& entry : entries_) {
    if (entry.pixel_size == pixel_size && entry.text == text) {
      entry.last_use = uses_;
      return entry.texture.width > 0 ? &entry.texture : nullptr;
    }
  }
  Entry* slot = nullptr;
  if (entries_.size() < static_cast<size_t>(kCapacity)) {
    slot = &entries_.emplace_back();
  } else {
    slot = &*std::min_element(entries_.begin(), entries_.end(),
                              [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; });
  }
  slot->text.assign(text);
  slot->pixel_size = pixel_size;
  slot->last_use = uses_;
  ++renders_;
  // A string that cannot be rendered stays cached as empty, so it is not retried each frame.
  if (!Render(*slot)) slot->texture.width = slot->texture.height = 0;
  return slot->texture.width > 0 ? &slot->texture : nullptr;
}

void TextCache::UseSize(int pixel_size) {
  if (pixel_size == font_size_) return;
  for (Face* face : {&latin_, &japanese_}) {
    TTF_SetFontSize(face->fill, pixel_size);
    TTF_SetFontSize(face->outline, pixel_size);
    TTF_SetFontOutline(face->outline, OutlineWidth(pixel_size));  // empties the glyph cache: once per size
  }
  font_size_ = pixel_size;
}

float TextCache::Measure(std::string_view text, int pixel_size) {
  if (latin_.fill == nullptr || text.empty() || pixel_size <= 0) return 0.0f;
  UseSize(pixel_size);
  int total = 0;
  for (const FaceRun& run : FaceRuns(text)) {
    int w = 0;
    int h = 0;
    const std::string piece(text.substr(run.begin, run.length));
    if (TTF_SizeUTF8(FaceOf(run.face).fill, piece.c_str(), &w, &h) != 0) return 0.0f;
    total += w;
  }
  return static_cast<float>(total + 2 * OutlineWidth(pixel_size));
}

bool TextCache::Render(Entry& entry) {
  UseSize(entry.pixel_size);
  const int outline = OutlineWidth(entry.pixel_size);
  // Each run drawn in its face, the faces' baselines on one line; the fill sits inside the
  // outline, which is wider by the outline on each side.
  std::vector<Layer> layers;
  bool ok = true;
  int pen = 0;
  for (const FaceRun& run : FaceRuns(entry.text)) {
    const Face& face = FaceOf(run.face);
    const std::string piece = entry.text.substr(run.begin, run.length);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(face.fill, piece.c_str(), kFillColor);
    SDL_Surface* out = TTF_RenderUTF8_Blended(face.outline, piece.c_str(), kOutlineColor);
    const int ascent = TTF_FontAscent(face.fill);
    if (out != nullptr) layers.push_back(Layer{out, pen, -ascent - outline, true});
    if (fill != nullptr) layers.push_back(Layer{fill, pen + outline, -ascent, false});
    if (fill == nullptr || out == nullptr) {
      ok = false;
      break;
    }
    pen += fill->w;
  }
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  for (const Layer& layer : layers) {
    left = std::min(left, layer.x);
    top = std::min(top, layer.y);
    right = std::max(right, layer.x + layer.surface->w);
    bottom = std::max(bottom, layer.y + layer.surface->h);
  }
  const int width = right - left;
  const int height = bottom - top;
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  // A string too long for one texture is left out rather than uploaded broken.
  ok = ok && !layers.empty() && width > 0 && height > 0 && width <= max_size && height <= max_size;
  if (ok) {
    // Both layers are one colour each, so only their coverage is kept, then put together.
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> outline_cover(texels, 0);
    std::vector<uint8_t> fill_cover(texels, 0);
    for (const Layer& layer : layers) MaxInto(layer.outline ? outline_cover : fill_cover, width, layer, left, top);
    std::vector<unsigned char> pixels(texels * 4);
    const unsigned outline_rgb[3] = {kOutlineColor.r, kOutlineColor.g, kOutlineColor.b};
    for (size_t i = 0; i < texels; ++i) {
      const unsigned fill_a = fill_cover[i];
      const unsigned outline_a = outline_cover[i] * kOutlineAlpha / 255;
      const unsigned alpha = fill_a + outline_a * (255 - fill_a) / 255;
      for (int c = 0; c < 3; ++c) {
        const unsigned straight = (255 * fill_a + outline_rgb[c] * (255 - fill_a)) / 255;
        pixels[i * 4 + c] = static_cast<unsigned char>((straight * alpha + 127) / 255);  // premultiplied
      }
      pixels[i * 4 + 3] = static_cast<unsigned char>(alpha);
    }
    if (entry.texture.texture == 0) {
      glGenTextures(1, &entry.texture.texture);
      glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    entry.texture.width = width;
    entry.texture.height = height;
  }
  for (const Layer& layer : layers) SDL_FreeSurface(layer.surface);
  return ok;
}

}  // namespace lagoon
