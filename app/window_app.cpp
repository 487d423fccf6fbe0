// The desktop's window backends: the SDL window, the GL renderer and SDL2_mixer sound.
#include "app/window_app.h"

#include <cstdio>

#include "app/sdl_backends.h"
#include "app/window_loop.h"
#include "engine/backends/sdl/sdl_asset_files.h"
#include "engine/backends/sdl/sdl_url_opener.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/platform/window_place.h"

namespace lagoon {

namespace {

// Opens the SDL window, then fills a table of callbacks through which the window loop reaches
// sound, rendering, image files, browser, density and language. The window comes first because its
// failure alone decides between an empty result and an exit code. The loop calls the factories
// later: sound before it creates the session, the renderer after.
constexpr int kExitFailure = 1;

}  // namespace

std::optional<int> RunWindowed(const Options& options) {
  // Assets through SDL's I/O while the window plays, as on a phone; a headless fallback reads files.
  SdlAssetFiles sdl_assets;
  const ScopedAssetFiles reading_through_sdl(sdl_assets);
  WindowSettings settings;
  settings.title = "Lagoon";
  settings.width = options.window_width;
  settings.height = options.window_height;
  settings.fullscreen = options.fullscreen;
  settings.gl = options.gl;
  // The player's own window comes back as they left it; a phone's shape (--device) or a
  // size asked for (--window) is what it says, and is not remembered.
  const bool remember = !options.window_given && options.session.device == nullptr;
  settings.fit_to_display = !options.window_given;
  if (remember) {
    std::string problem;
    settings.remembered = LoadWindowPlace(options.session.data_dir, problem);
    if (!problem.empty()) std::fprintf(stderr, "lagoon: %s; the window opens at its usual size\n", problem.c_str());
  }
  SdlWindowOpening opening = OpenSdlWindow(settings);
  if (!opening.window) {
    if (opening.failure == WindowFailure::NoDisplay) {
      std::fprintf(stderr, "lagoon: no display found (%s); running the headless demo instead\n", opening.error.c_str());
      return std::nullopt;
    }
    std::fprintf(stderr, "lagoon: %s\n", opening.error.c_str());
    return kExitFailure;
  }
  if (options.stats) std::printf("gl: %s\n", opening.context.c_str());

  WindowBackends backends;
  UseSdlBackends(backends);
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizer builds tear everything down, so its leak check sees the whole window run.
  backends.quick_exit = true;
#endif
  SdlUrlOpener urls;
  backends.urls = &urls;
  const int code = RunWindowLoop(options, *opening.window, backends);
  if (remember) {
    if (const std::optional<WindowRect> place = opening.window->Place()) {
      if (Status saved = SaveWindowPlace(options.session.data_dir, *place); !saved) {
        std::fprintf(stderr, "lagoon: cannot remember the window's place: %s\n", saved.Error().c_str());
      }
    }
  }
  return code;
}

}  // namespace lagoon
