// Text cache: rendering UI strings with the outline and keeping the recent ones.
#include "engine/render/gl/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/base/file_read.h"
#include "engine/render/font.h"

namespace lagoon {
namespace {

// Turns a string and a pixel size into a GL texture, rendering only when no kept entry matches
// both. Init opens the font file once and gives the fill and outline fonts separate views of that
// one descriptor, so it has to stay open as long as they do. On a miss, Get takes a new slot or
// the least recently used one, and Render draws the string with both fonts, lays the fill over the
// outline, premultiplies and uploads. Render and Measure share the fonts' current size, so each
// sets it through UseSize first.
constexpr SDL_Color kFillColor{255, 255, 255, 255};
constexpr SDL_Color kOutlineColor{20, 30, 50, 255};
constexpr unsigned kOutlineAlpha = 140;  // of 255: soft, so the outline frames without shouting

// Rounded down, but at least 1: a size of 35 gives 1, 36 gives 2. Render and Measure share it so
// that measured and drawn widths agree.
int OutlineWidth(int pixel_size) { return std::max(1, pixel_size / 18); }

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
  // Compares against the room on either side instead of adding first, so a huge offset cannot
  // overflow. With size 100 and position 40, RW_SEEK_CUR takes -40 to 60; a refused seek leaves
  // the position alone.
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
    // pread takes the position from the view, not from the descriptor, whose own offset both fonts
    // would otherwise move under each other.
    const ssize_t n = ::pread(view.fd, static_cast<char*>(out) + got, want - got, static_cast<off_t>(view.at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // an error, or a file cut short since it was opened: the glyph fails
    got += static_cast<size_t>(n);
    view.at += n;
  }
  // Counts whole items, as SDL expects: 10 bytes read with a size of 4 give 2.
  return got / size;
}

size_t ViewWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

// Frees the view and the stream but not the descriptor, which the other font may still be reading;
// CloseFonts closes that.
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

// The fonts go before the descriptor they read through. Resetting the members lets both Init and
// the destructor call this, in any state.
void TextCache::CloseFonts() {
  if (fill_ != nullptr) TTF_CloseFont(fill_);
  if (outline_ != nullptr) TTF_CloseFont(outline_);
  fill_ = outline_ = nullptr;
  if (font_fd_ >= 0) ::close(font_fd_);
  font_fd_ = -1;
}

Status TextCache::Init(const std::filesystem::path& font_file) {
  if (!ttf_started_) {
    if (TTF_Init() != 0) {
      return Fail(std::string("UI text: SDL_ttf could not start: ") + TTF_GetError());
    }
    ttf_started_ = true;
  }
  // Checked first: a pipe or a device in the font's place must not stall the start.
  Result<OpenedFile> file = OpenRegularFile(font_file, kMaxUiFontBytes);
  if (!file) return Fail("UI text: could not open the font " + file.Error());
  // The old fonts are let go only once the new file has opened, so a missing file leaves them in
  // use.
  CloseFonts();
  font_fd_ = file->fd;
  font_size_bytes_ = file->size;
  font_size_ = 32;
  auto open = [this] {
    SDL_RWops* stream = OpenView(font_fd_, font_size_bytes_);
    // The 1 hands the stream to SDL_ttf, which closes it along with the font.
    return stream != nullptr ? TTF_OpenFontRW(stream, 1, font_size_) : nullptr;
  };
  fill_ = open();
  outline_ = open();
  if (fill_ == nullptr || outline_ == nullptr) {
    return Fail("UI text: could not open the font " + font_file.string() + ": " + TTF_GetError());
  }
  TTF_SetFontHinting(fill_, TTF_HINTING_LIGHT);
  TTF_SetFontHinting(outline_, TTF_HINTING_LIGHT);
  // Get hands out pointers into entries_ and never grows it past kCapacity, so with this reserve
  // adding an entry does not move the others.
  entries_.reserve(kCapacity);
  return {};
}

const TextTexture* TextCache::Get(std::string_view text, int pixel_size) {
  if (fill_ == nullptr || text.empty() || pixel_size <= 0) return nullptr;
  // Serves as the clock for last_use: a larger value means a more recent request.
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
    // With last uses of 7, 3 and 9, the entry at 3 is taken over. A pointer handed out for it
    // earlier then shows the new string.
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
  // Setting a size makes SDL_ttf drop its rendered glyphs, so an unchanged size is left alone.
  if (pixel_size == font_size_) return;
  TTF_SetFontSize(fill_, pixel_size);
  TTF_SetFontSize(outline_, pixel_size);
  font_size_ = pixel_size;
}

float TextCache::Measure(std::string_view text, int pixel_size) {
  if (fill_ == nullptr || text.empty() || pixel_size <= 0) return 0.0f;
  UseSize(pixel_size);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(fill_, std::string(text).c_str(), &w, &h) != 0) return 0.0f;
  // fill_ has no outline of its own, so the border is added for both sides: 40 texels at size 36
  // become 44.
  return static_cast<float>(w + 2 * OutlineWidth(pixel_size));
}

bool TextCache::Render(Entry& entry) {
  UseSize(entry.pixel_size);
  const int outline = OutlineWidth(entry.pixel_size);
  TTF_SetFontOutline(outline_, outline);
  SDL_Surface* fill_raw = TTF_RenderUTF8_Blended(fill_, entry.text.c_str(), kFillColor);
  SDL_Surface* outline_raw = TTF_RenderUTF8_Blended(outline_, entry.text.c_str(), kOutlineColor);
  // RGBA32 is R, G, B, A in byte order on any machine, which the texel[3] accesses and the GL_RGBA
  // upload rely on.
  SDL_Surface* fill = fill_raw != nullptr ? SDL_ConvertSurfaceFormat(fill_raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_Surface* out = outline_raw != nullptr ? SDL_ConvertSurfaceFormat(outline_raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(fill_raw);
  SDL_FreeSurface(outline_raw);
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  // A string too long for one texture is left out rather than uploaded broken.
  bool ok = fill != nullptr && out != nullptr && out->w <= max_size && out->h <= max_size;
  if (ok) {
    SDL_LockSurface(out);
    auto* pixels = static_cast<unsigned char*>(out->pixels);
    for (int y = 0; y < out->h; ++y) {
      unsigned char* texel = pixels + y * out->pitch;
      // Done before the blit so that only the outline softens: alpha 255 becomes 140, 128 becomes
      // 70.
      for (int x = 0; x < out->w; ++x, texel += 4) texel[3] = static_cast<unsigned char>(texel[3] * kOutlineAlpha / 255);
    }
    SDL_UnlockSurface(out);
    // The fill sits inside the outline, which is wider by the outline on each side.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, out, &at);
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
      unsigned char* texel = pixels + y * out->pitch;
      for (int x = 0; x < out->w; ++x, texel += 4) {
        const unsigned a = texel[3];
        // Premultiplies, rounding to nearest: 20 at alpha 140 becomes 11. It has to follow the
        // blit, which blends straight colours.
        for (int c = 0; c < 3; ++c) texel[c] = static_cast<unsigned char>((texel[c] * a + 127) / 255);
      }
    }
    // A reused slot keeps its texture and filter settings; only the image is replaced.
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
    // Row length is in texels and pitch in bytes, hence the 4. It is reset after the upload
    // because it would skew later ones.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, out->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, out->w, out->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_UnlockSurface(out);
    entry.texture.width = out->w;
    entry.texture.height = out->h;
  }
  SDL_FreeSurface(fill);
  SDL_FreeSurface(out);
  return ok;
}

}  // namespace lagoon
