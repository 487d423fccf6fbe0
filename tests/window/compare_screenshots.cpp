// Compares screenshots pair by pair, channel by channel: the pictures of one scenario drawn
// on two kinds of GL context must be the same size and differ by no more than the limits.
//   lagoon_compare_screenshots MAX MEAN A.png B.png [A.png B.png ...]
// MAX bounds every red, green or blue difference (0-255); MEAN bounds their mean over the
// picture. Alpha is left out: the window's is not shown. Prints each pair's figures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // top-down rows
};

bool Load(const char* file, Picture& out) {
  SDL_Surface* loaded = IMG_Load(file);
  if (loaded == nullptr) {
    std::fprintf(stderr, "cannot read \"%s\": %s\n", file, IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    std::fprintf(stderr, "cannot convert \"%s\": %s\n", file, SDL_GetError());
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
  const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
  size_t at = 0;
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < 3; ++c) out.rgb[at++] = row[x * 4 + c];
    }
  }
  SDL_FreeSurface(rgba);
  return true;
}

bool ParseLimit(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  double max_limit = 0.0;
  double mean_limit = 0.0;
  if (argc < 5 || (argc - 3) % 2 != 0 || !ParseLimit(argv[1], max_limit) || !ParseLimit(argv[2], mean_limit)) {
    std::fprintf(stderr, "usage: lagoon_compare_screenshots MAX MEAN A.png B.png [A.png B.png ...]\n");
    return 2;
  }
  bool same = true;
  for (int i = 3; i + 1 < argc; i += 2) {
    Picture a;
    Picture b;
    if (!Load(argv[i], a) || !Load(argv[i + 1], b)) return 1;
    if (a.width != b.width || a.height != b.height) {
      std::fprintf(stderr, "%s is %dx%d, %s is %dx%d\n", argv[i], a.width, a.height, argv[i + 1], b.width, b.height);
      same = false;
      continue;
    }
    int largest = 0;
    double total = 0.0;
    size_t differing = 0;  // pixels with any channel off
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
      int pixel_largest = 0;
      for (size_t c = p; c < p + 3; ++c) {
        const int difference = std::abs(static_cast<int>(a.rgb[c]) - static_cast<int>(b.rgb[c]));
        pixel_largest = std::max(pixel_largest, difference);
        total += difference;
      }
      largest = std::max(largest, pixel_largest);
      if (pixel_largest > 0) ++differing;
    }
    const double mean = a.rgb.empty() ? 0.0 : total / static_cast<double>(a.rgb.size());
    const bool within = largest <= max_limit && mean <= mean_limit;
    std::printf("%s: max %d, mean %.4f, %zu of %d pixels differ%s\n", argv[i + 1], largest, mean, differing,
                a.width * a.height, within ? "" : "  <- beyond the limits");
    same = same && within;
  }
  return same ? 0 : 1;
}
