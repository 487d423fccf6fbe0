// Checks a screenshot of the game's first scene by regions, not pixels: the size, that it is
// not blank, water in the lower middle, something other than water at the centre (where the
// camera keeps the dolphin) and the command menu along the bottom edge. A window wider than
// a portrait shape is checked inside its centred play frame (every control lies inside), and
// beside the frame the sea must go on.
//   lagoon_window_check FILE.png WIDTH HEIGHT [BLACK | --no-ui]
// With --no-ui (a photo) the bottom edge must show water instead: the menu is left out.
// BLACK "X0,Y0,X1,Y1" (fractions of the picture from its top-left) must show a black cut-out.
// With a text region it checks, in place of the scene's regions, that the box (fractions of
// the picture, top-left origin) holds text: light strokes with dark outlines around them.
//   lagoon_window_check FILE.png WIDTH HEIGHT --text LEFT TOP RIGHT BOTTOM
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/play_frame.h"
#include "tests/app/window/rgba_picture.h"

namespace {

struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

double Distance(const Rgb& a, const Rgb& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

double Luminance(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The picture as top-down rows of colours.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// A box in fractions of the picture, top-left origin.
struct Region {
  const char* name;
  double left, top, right, bottom;
};

// A box in fractions of the play frame, as fractions of the whole picture.
Region InFrame(const Region& r, const lagoon::PlayFrame& frame, int width) {
  const double x0 = static_cast<double>(frame.x) / width;
  const double w = static_cast<double>(frame.width) / width;
  return {r.name, x0 + r.left * w, r.top, x0 + r.right * w, r.bottom};
}

template <typename Fn>
void ForEach(const Picture& picture, const Region& region, Fn&& fn) {
  const int x0 = static_cast<int>(region.left * picture.width);
  const int x1 = static_cast<int>(region.right * picture.width);
  const int y0 = static_cast<int>(region.top * picture.height);
  const int y1 = static_cast<int>(region.bottom * picture.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) fn(picture.At(x, y));
  }
}

Rgb Mean(const Picture& picture, const Region& region) {
  Rgb sum;
  double count = 0.0;
  ForEach(picture, region, [&](const Rgb& c) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    count += 1.0;
  });
  if (count > 0.0) sum = {sum.r / count, sum.g / count, sum.b / count};
  return sum;
}

// The share of the region's pixels further than `threshold` from `reference`.
double ShareUnlike(const Picture& picture, const Region& region, const Rgb& reference, double threshold) {
  double unlike = 0.0;
  double count = 0.0;
  ForEach(picture, region, [&](const Rgb& c) {
    if (Distance(c, reference) > threshold) unlike += 1.0;
    count += 1.0;
  });
  return count > 0.0 ? unlike / count : 0.0;
}

bool Load(const char* file, Picture& out) {
  SDL_Surface* rgba = lagoon::testing_support::LoadRgbaPicture(file);
  if (rgba == nullptr) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  const auto* bytes = static_cast<const unsigned char*>(rgba->pixels);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const unsigned char* p = bytes + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch) + static_cast<size_t>(x) * 4;
      Rgb& pixel = out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)];
      pixel = {double(p[0]), double(p[1]), double(p[2])};
    }
  }
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool text_mode = argc == 9 && std::string(argv[4]) == "--text";
  const bool no_ui = argc == 5 && std::string(argv[4]) == "--no-ui";
  const char* black = argc == 5 && !no_ui ? argv[4] : nullptr;
  if (argc != 4 && argc != 5 && !text_mode) {
    std::fprintf(stderr, "usage: lagoon_window_check FILE.png WIDTH HEIGHT [BLACK | --no-ui | --text LEFT TOP RIGHT BOTTOM]\n");
    return 2;
  }
  Picture picture;
  if (!Load(argv[1], picture)) return 1;
  int failures = 0;
  auto check = [&](bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
  };
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  check(picture.width == width && picture.height == height,
        "size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", expected " +
            std::to_string(width) + "x" + std::to_string(height));
  if (picture.width < 10 || picture.height < 10) return 1;

  const lagoon::PlayFrame frame = lagoon::FitPlayFrame(picture.width, picture.height);
  const Region whole{"whole", 0.0, 0.0, 1.0, 1.0};
  const Region water = InFrame({"water", 0.1, 0.66, 0.9, 0.84}, frame, picture.width);
  const Region dolphin = InFrame({"dolphin", 0.40, 0.46, 0.60, 0.56}, frame, picture.width);  // the camera keeps it centred
  const Region menu = InFrame({"menu", 0.0, 0.89, 1.0, 1.0}, frame, picture.width);

  double sum = 0.0;
  double sum_sq = 0.0;
  double count = 0.0;
  ForEach(picture, whole, [&](const Rgb& c) {
    const double l = Luminance(c);
    sum += l;
    sum_sq += l * l;
    count += 1.0;
  });
  const double mean = sum / count;
  const double deviation = std::sqrt(std::max(0.0, sum_sq / count - mean * mean));
  char line[256];
  std::snprintf(line, sizeof line, "not blank: luminance deviation %.1f (> 10)", deviation);
  check(deviation > 10.0, line);

  if (text_mode) {
    const Region text{"text", std::atof(argv[5]), std::atof(argv[6]), std::atof(argv[7]), std::atof(argv[8])};
    double light = 0.0;
    double dark = 0.0;
    double all = 0.0;
    ForEach(picture, text, [&](const Rgb& c) {
      const double l = Luminance(c);
      light += l > 225.0 ? 1.0 : 0.0;  // the glyphs' fill
      dark += l < 90.0 ? 1.0 : 0.0;    // their outline
      all += 1.0;
    });
    std::snprintf(line, sizeof line, "text in the region: %.1f%% light strokes (> 3%%), %.1f%% dark outline (> 1%%)",
                  100.0 * light / all, 100.0 * dark / all);
    check(all > 0.0 && light / all > 0.03 && dark / all > 0.01, line);
    return failures == 0 ? 0 : 1;
  }

  const Rgb sea = Mean(picture, water);
  std::snprintf(line, sizeof line, "water is bluish: mean rgb %.0f %.0f %.0f (blue > red + 20, blue > green - 30)", sea.r,
                sea.g, sea.b);
  check(sea.b > sea.r + 20.0 && sea.b > sea.g - 30.0, line);

  const double dolphin_share = ShareUnlike(picture, dolphin, sea, 40.0);
  std::snprintf(line, sizeof line, "dolphin at the centre: %.0f%% of it unlike the water (> 20%%)", dolphin_share * 100.0);
  check(dolphin_share > 0.20, line);

  const double menu_share = ShareUnlike(picture, menu, sea, 40.0);
  const Rgb bar = Mean(picture, menu);
  if (no_ui) {
    std::snprintf(line, sizeof line, "no menu at the bottom: %.0f%% unlike the water (< 5%%), mean rgb %.0f %.0f %.0f",
                  menu_share * 100.0, bar.r, bar.g, bar.b);
    check(menu_share < 0.05, line);
  } else {
    std::snprintf(line, sizeof line, "menu at the bottom: %.0f%% unlike the water (> 25%%), mean rgb %.0f %.0f %.0f",
                  menu_share * 100.0, bar.r, bar.g, bar.b);
    check(menu_share > 0.25, line);
  }

  if (black != nullptr) {
    Region cutout{"cut-out", 0.0, 0.0, 0.0, 0.0};
    if (std::sscanf(black, "%lf,%lf,%lf,%lf", &cutout.left, &cutout.top, &cutout.right, &cutout.bottom) != 4) {
      std::fprintf(stderr, "lagoon_window_check: BLACK \"%s\" is not X0,Y0,X1,Y1\n", black);
      return 2;
    }
    const Rgb hole = Mean(picture, cutout);
    std::snprintf(line, sizeof line, "cut-out drawn black: mean rgb %.0f %.0f %.0f (each < 8)", hole.r, hole.g, hole.b);
    check(hole.r < 8.0 && hole.g < 8.0 && hole.b < 8.0, line);
  }

  if (frame.width < picture.width) {
    // Beside the frame the sea goes on: each side's lower half is water, with its waves.
    const double side = static_cast<double>(frame.x) / picture.width;
    for (const Region& beside : {Region{"left side", 0.0, 0.5, side, 1.0}, Region{"right side", 1.0 - side, 0.5, 1.0, 1.0}}) {
      const Rgb c = Mean(picture, beside);
      const double waves = ShareUnlike(picture, beside, c, 6.0);
      std::snprintf(line, sizeof line, "%s shows the sea: mean rgb %.0f %.0f %.0f (blue > red + 20), %.0f%% unlike it (> 5%%)",
                    beside.name, c.r, c.g, c.b, waves * 100.0);
      check(c.b > c.r + 20.0 && waves > 0.05, line);
    }
  }
  return failures == 0 ? 0 : 1;
}
