// The SDL2 window and its OpenGL (or OpenGL ES) context: opening, events, presenting,
// fullscreen, PNGs.
#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/backends/sdl/sdl_display.h"
#include "engine/backends/sdl/sdl_events.h"

namespace lagoon {

namespace {

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override;
  bool Open(const WindowSettings& settings, std::string& error);
  const std::string& Context() const { return context_name_; }

  std::optional<AppEvent> PollEvent() override;
  bool WaitEvent(int timeout_ms) override { return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0; }
  double RefreshRate() const override;
  bool PresentWaits() const override { return vsync_; }
  WindowMetrics Metrics() const override;
  bool Shown() const override {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  }
  void ToggleFullscreen() override;
  void Present() override { SDL_GL_SwapWindow(window_); }
  bool CancelPointer() override { return translator_.CancelPointer(); }
  std::string WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba) override;
  std::optional<WindowRect> Place() const override;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SdlEventTranslator translator_;
  bool vsync_ = false;
  std::string context_name_;
};

SdlWindow::~SdlWindow() {
  // The GL context goes properly: the driver writes its shader cache as it does.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // A sound device left open for the process's end stays so: SDL_Quit would wait for its thread.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  } else {
    SDL_Quit();
  }
}

bool SdlWindow::Open(const WindowSettings& settings, std::string& error) {
  const bool es = settings.gl == GlFlavour::Es;
  const char* wanted = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  if (es) {
    // X11 gives ES contexts through EGL; GLX would need an extension not every driver has.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height};
  if (settings.fit_to_display) {
    const std::vector<WindowRect> displays = SdlUsableAreas();
    place = ChooseWindowPlace(settings.width, settings.height, settings.remembered, displays);
    if (displays.empty()) place.x = place.y = SDL_WINDOWPOS_CENTERED;
  }
  window_ = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open the window (") + wanted + "): " + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("cannot create an ") + wanted + " context: " + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // A driver may hand over another kind than asked for; the shaders are chosen by what came.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  context_name_ = version != nullptr ? version : "";
  if (version == nullptr || epoxy_is_desktop_gl() == es) {
    error = std::string("asked for an ") + wanted + " context, the driver gave " +
            (version != nullptr ? "\"" + context_name_ + "\"" : "none that answers");
    return false;
  }
  // Without vsync the window loop paces the frames itself.
  vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  return true;
}

double SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
  return static_cast<double>(mode.refresh_rate);
}

std::optional<AppEvent> SdlWindow::PollEvent() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (std::optional<AppEvent> app_event = translator_.Translate(event, Metrics())) return app_event;
  }
  return std::nullopt;
}

WindowMetrics SdlWindow::Metrics() const {
  WindowMetrics metrics;
  SDL_GetWindowSize(window_, &metrics.window_width, &metrics.window_height);
  SDL_GL_GetDrawableSize(window_, &metrics.drawable_width, &metrics.drawable_height);
  return metrics;
}

std::optional<WindowRect> SdlWindow::Place() const {
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
    return std::nullopt;
  }
  WindowRect place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &place.width, &place.height);
  return place;
}

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

std::string SdlWindow::WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba) {
  if (!HoldsRgbaImage(width, height, rgba)) return "the image has fewer pixels than its size";
  // NOTE: SDL wants a mutable pointer for a surface over borrowed pixels; saving only reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return SDL_GetError();
  const int result = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) return IMG_GetError();
  return {};
}

}  // namespace

SdlWindowOpening OpenSdlWindow(const WindowSettings& settings) {
  SdlWindowOpening opening;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    opening.failure = WindowFailure::NoDisplay;
    opening.error = SDL_GetError();
    return opening;
  }
  // When no display answers, SDL settles for a window nobody can see; only someone who asks
  // for that driver (SDL_VIDEODRIVER) gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    opening.failure = WindowFailure::NoDisplay;
    opening.error = std::string("SDL found only its \"") + driver + "\" video driver";
    SDL_Quit();
    return opening;
  }
  auto window = std::make_unique<SdlWindow>();  // from here on, its end stops SDL
  if (!window->Open(settings, opening.error)) {
    opening.failure = WindowFailure::Refused;
    return opening;
  }
  opening.context = window->Context();
  opening.window = std::move(window);
  return opening;
}

}  // namespace lagoon
