// The SDL window: when there is no display or no GL, and, on SDL's offscreen driver with a
// GL 3.3 context, its sizes and the PNG files it writes; the kind of context it is asked for.
#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_window.h"
#include "tests/backends/scoped_env.h"
#include "tests/support/require_all.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

WindowSettings Small() {
  WindowSettings settings;
  settings.width = 64;
  settings.height = 48;
  return settings;
}

TEST(SdlWindowTest, NoVideoDriverIsNoDisplay) {
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  const SdlWindowOpening opening = OpenSdlWindow(Small());
  EXPECT_EQ(opening.window, nullptr);
  EXPECT_EQ(opening.failure, WindowFailure::NoDisplay);
  EXPECT_FALSE(opening.error.empty());
}

TEST(SdlWindowTest, ADriverWithoutGlRefusesTheWindowAndSaysWhat) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");  // asked for by name, so it counts as a display
  const SdlWindowOpening opening = OpenSdlWindow(Small());
  EXPECT_EQ(opening.window, nullptr);
  EXPECT_EQ(opening.failure, WindowFailure::Refused);
  EXPECT_EQ(opening.error.rfind("cannot ", 0), 0u) << opening.error;
}

TEST(SdlWindowTest, OffscreenWindowHasItsSizeAndWritesWhatItIsGiven) {
#if defined(__SANITIZE_ADDRESS__)
  // Closing the window unloads the GL driver, whose leftovers the leak checker blames on us;
  // the normal build runs this, and the window smoke test runs the SDL window under it.
  GTEST_SKIP() << "GL driver under the address sanitizer";
#endif
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  SdlWindowOpening opening = OpenSdlWindow(Small());
  if (!opening.window) LAGOON_SKIP_OR_FAIL(opening.error);
  Window& window = *opening.window;
  const WindowMetrics metrics = window.Metrics();
  EXPECT_EQ(metrics.window_width, 64);
  EXPECT_EQ(metrics.window_height, 48);
  EXPECT_EQ(metrics.drawable_width, 64);
  EXPECT_EQ(metrics.drawable_height, 48);
  window.Present();

  // Two rows, top first: red then blue, half transparent.
  std::vector<uint8_t> rgba(3 * 2 * 4);
  for (size_t pixel = 0; pixel < 6; ++pixel) {
    const bool top = pixel < 3;
    rgba[pixel * 4 + 0] = top ? 255 : 0;
    rgba[pixel * 4 + 2] = top ? 0 : 255;
    rgba[pixel * 4 + 3] = 128;
  }
  const fs::path file = fs::temp_directory_path() / ("lagoon_sdl_window_" + std::to_string(::getpid()) + ".png");
  ASSERT_EQ(window.WritePng(file.string(), 3, 2, rgba), "");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* read = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(read, nullptr) << SDL_GetError();
  EXPECT_EQ(read->w, 3);
  EXPECT_EQ(read->h, 2);
  for (int y = 0; y < 2; ++y) {
    const auto* row = static_cast<const uint8_t*>(read->pixels) + y * read->pitch;
    EXPECT_EQ(std::vector<uint8_t>(row, row + 12), std::vector<uint8_t>(rgba.begin() + y * 12, rgba.begin() + y * 12 + 12))
        << "row " << y;
  }
  SDL_FreeSurface(read);
  fs::remove(file);

  EXPECT_NE(window.WritePng((fs::temp_directory_path() / "no-such-folder" / "x.png").string(), 3, 2, rgba), "");
  EXPECT_NE(window.WritePng(file.string(), 3, 3, rgba), "") << "fewer pixels than the size says";
  EXPECT_FALSE(fs::exists(file));
}

// Each kind of context asked for is the kind that is current once the window opens, and the
// window says which it got.
TEST(SdlWindowTest, OpensTheKindOfGlContextAskedFor) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "GL driver under the address sanitizer";
#endif
  struct Case {
    GlFlavour gl;
    bool desktop;
  };
  for (const Case& c : {Case{GlFlavour::Desktop, true}, Case{GlFlavour::Es, false}}) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    WindowSettings settings = Small();
    settings.gl = c.gl;
    SdlWindowOpening opening = OpenSdlWindow(settings);
    if (!opening.window) LAGOON_SKIP_OR_FAIL(opening.error);
    EXPECT_EQ(epoxy_is_desktop_gl(), c.desktop) << opening.context;
    EXPECT_EQ(opening.context.rfind("OpenGL ES ", 0) == 0, !c.desktop) << opening.context;
    EXPECT_GE(epoxy_gl_version(), c.desktop ? 33 : 30) << opening.context;
  }
}

}  // namespace
}  // namespace lagoon
