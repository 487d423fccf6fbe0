// The browser's window backends, in place of window_app.cpp: SDL's canvas with its WebGL 2
// context, the GL renderer on its ES 3.0 path and SDL2_mixer sound. The game plays on in the
// page's frames after main has returned, so what the loop uses lives on the heap; the data
// folder is copied to the page's lasting storage after each save (web/lagoon-page.js).
#include <emscripten/emscripten.h>

#include <cstdio>

#include "app/window_app.h"
#include "app/sdl_backends.h"
#include "app/window_loop.h"
#include "engine/backends/sdl/sdl_asset_files.h"
#include "engine/backends/sdl/sdl_url_opener.h"
#include "engine/backends/sdl/sdl_window.h"

namespace lagoon {

namespace {

constexpr int kExitFailure = 1;

// The page's script (web/lagoon-page.js) copies the data folder to IndexedDB when told.
EM_JS(void, PageSaved, (), { if (Module.lagoonSaved) Module.lagoonSaved(); });
EM_JS(void, PageEnded, (int code), { if (Module.lagoonEnded) Module.lagoonEnded(code); });

// What the page's frames use until the game ends.
struct PageGame {
  Options options;
  std::unique_ptr<Window> window;
  WindowBackends backends;
  SdlUrlOpener urls;
  // Assets through SDL's I/O, from the page's packed files, as long as the game plays.
  SdlAssetFiles sdl_assets;
  ScopedAssetFiles reading_through_sdl{sdl_assets};
};

}  // namespace

std::optional<int> RunWindowed(const Options& options) {
  WindowSettings settings;
  settings.title = "Lagoon";
  settings.width = options.window_width;
  settings.height = options.window_height;
  settings.fullscreen = false;  // the page asks for full screen itself, on a touch
  settings.gl = GlFlavour::Es;  // WebGL 2 is OpenGL ES 3.0
  settings.fit_to_display = false;
  SdlWindowOpening opening = OpenSdlWindow(settings);
  if (!opening.window) {
    std::fprintf(stderr, "lagoon: %s\n", opening.error.c_str());
    return kExitFailure;
  }

  auto* game = new PageGame;
  game->options = options;
  game->window = std::move(opening.window);
  WindowBackends& backends = game->backends;
  UseSdlBackends(backends);
  backends.urls = &game->urls;
  backends.after_save = [] { PageSaved(); };
  backends.ended = [game](int code) {
    PageEnded(code);
    delete game;
  };
  return RunWindowLoop(game->options, *game->window, backends);
}

}  // namespace lagoon
