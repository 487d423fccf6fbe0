#include "app/window_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "engine/platform/sdl_events.h"
#include "engine/platform/sdl_frame_stats.h"
#include "engine/platform/sdl_step_clock.h"
#include "engine/render/mesh_library.h"
#include "engine/render/renderer.h"
#include "game/game_meshes.h"

#if __has_include("engine/audio/sdl_mixer_backend.h")
#include "engine/audio/sdl_mixer_backend.h"
#define LAGOON_HAS_MIXER 1
#endif

namespace lagoon {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Initialised before main runs, so start-up time includes loading the program.
const SteadyClock::time_point kProcessStart = SteadyClock::now();

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Thrown out of the frame hook when the window is closed while a script runs: the script
// cannot go on without its window.
struct WindowClosed {};

class WindowApp {
 public:
  explicit WindowApp(const Options& options) : options_(options) {}
  ~WindowApp();
  int Run();

 private:
  bool Open(std::string& error);
  int RunScript();
  void RunRealTime();
  void PumpEvents(bool scripted);
  void Apply(const AppEvent& event, bool scripted);
  WindowMetrics Metrics() const;
  void FollowDrawableSize();
  void Present();
  std::string Screenshot(const std::string& file);
  void Close();

  const Options& options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  Log audio_log_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Renderer> renderer_;
  SdlEventTranslator translator_;
  FrameStats stats_;
  SteadyClock::time_point frame_start_ = SteadyClock::now();
  int drawable_width_ = 0;
  int drawable_height_ = 0;
  bool scripted_ = false;  // a script drives the frames: each step is presented
  bool quit_ = false;
  bool presented_ = false;
};

WindowApp::~WindowApp() { Close(); }

void WindowApp::Close() {
  // GL objects go while their context is current; the scene before the sound it plays.
  renderer_.reset();
  session_.reset();
  audio_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
}

bool WindowApp::Open(std::string& error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Lagoon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.window_width,
                             options_.window_height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Without vsync the game still runs, only less smoothly.
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

#ifdef LAGOON_HAS_MIXER
  // The session's log does not exist yet; what the sound device says goes to the terminal.
  audio_log_.EchoTo(stderr);
  audio_ = CreateSdlMixerBackend(options_.session.assets_dir, audio_log_);
#endif

  SDL_GL_GetDrawableSize(window_, &drawable_width_, &drawable_height_);
  SessionOptions session_options = options_.session;
  if (drawable_width_ > 0 && drawable_height_ > 0) {
    session_options.screen_size = Vec2(static_cast<float>(drawable_width_), static_cast<float>(drawable_height_));
  }
  session_options.audio = audio_.get();
  session_options.echo_log = true;  // a player at a terminal sees what the game reports
  session_ = Session::Create(session_options, error);
  if (!session_) return false;
  MeshLibrary meshes;  // uploaded by the renderer as it starts; needed no longer
  RegisterEngineMeshes(meshes);
  RegisterGameMeshes(meshes);
  renderer_ = CreateGlRenderer(options_.session.assets_dir, meshes, session_->GetLog(), error);
  if (!renderer_) return false;
  renderer_->Resize(drawable_width_, drawable_height_);

  session_->SetAfterFrame([this] {
    if (!scripted_) return;  // real-time play presents once after all of a frame's steps
    PumpEvents(true);
    if (quit_) throw WindowClosed{};
    Present();
  });
  session_->SetScreenshot([this](const std::string& file) { return Screenshot(file); });
  return true;
}

WindowMetrics WindowApp::Metrics() const {
  WindowMetrics metrics;
  SDL_GetWindowSize(window_, &metrics.window_width, &metrics.window_height);
  SDL_GL_GetDrawableSize(window_, &metrics.drawable_width, &metrics.drawable_height);
  return metrics;
}

void WindowApp::FollowDrawableSize() {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // A minimised window may report nothing; the last real size stays.
  if (width < 1 || height < 1 || (width == drawable_width_ && height == drawable_height_)) return;
  drawable_width_ = width;
  drawable_height_ = height;
  renderer_->Resize(width, height);
  session_->GetScene().GetServices().platform.screen_size = Vec2(static_cast<float>(width), static_cast<float>(height));
}

void WindowApp::Apply(const AppEvent& event, bool scripted) {
  Input& input = session_->GetInput();
  switch (event.kind) {
    case AppEventKind::Quit:
      quit_ = true;
      session_->GetScene().NotifyQuit();
      return;
    case AppEventKind::Resized:
      FollowDrawableSize();
      return;
    case AppEventKind::ToggleFullscreen: {
      const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
      SDL_SetWindowFullscreen(window_, full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
      FollowDrawableSize();
      return;
    }
    default:
      break;
  }
  // A script plays the pointer and the lifecycle itself; the user's would make it unrepeatable.
  if (scripted) return;
  switch (event.kind) {
    case AppEventKind::PointerDown:
      if (event.touch) input.SetTouchScreen(true);
      input.PointerDown(event.position);
      break;
    case AppEventKind::PointerMove:
      input.PointerMove(event.position);
      break;
    case AppEventKind::PointerUp:
      input.PointerUp(event.position);
      break;
    case AppEventKind::PointerCancel:
      input.PointerCancel();
      break;
    case AppEventKind::FocusChanged:
      if (!event.value && translator_.CancelPointer()) input.PointerCancel();
      session_->GetScene().NotifyFocus(event.value);
      break;
    case AppEventKind::PauseChanged:
      session_->GetScene().NotifyPause(event.value);
      break;
    default:
      break;
  }
}

void WindowApp::PumpEvents(bool scripted) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const std::optional<AppEvent> app_event = translator_.Translate(event, Metrics());
    if (app_event) Apply(*app_event, scripted);
    if (quit_) return;
  }
}

void WindowApp::Present() {
  FollowDrawableSize();
  renderer_->Render(session_->GetScene());
  const double cpu_seconds = SecondsSince(frame_start_);
  SDL_GL_SwapWindow(window_);
  stats_.AddFrame(cpu_seconds, renderer_->DrawCalls());
  if (!presented_) {
    presented_ = true;
    stats_.SetStartup(SecondsSince(kProcessStart));
  }
  frame_start_ = SteadyClock::now();
}

std::string WindowApp::Screenshot(const std::string& file) {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  if (!renderer_->ReadPixels(width, height, rgba) || width < 1 || height < 1 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return "cannot write \"" + file + "\": no frame has been drawn to read";
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return "cannot write \"" + file + "\": " + SDL_GetError();
  const int result = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  // Writing the file is no frame's work.
  frame_start_ = SteadyClock::now();
  if (result != 0) return "cannot write \"" + file + "\": " + IMG_GetError();
  return {};
}

int WindowApp::RunScript() {
  std::string error;
  Scenario scenario;
  if (!LoadScenario(*options_.script, session_->Registry(), scenario, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitUsage;
  }
  scripted_ = true;
  frame_start_ = SteadyClock::now();
  ScenarioOutcome outcome;
  try {
    outcome = RunScenario(*session_, scenario);
  } catch (const WindowClosed&) {
    scripted_ = false;
    return kExitOk;  // closing saved already
  }
  scripted_ = false;
  if (!outcome.ok) {
    std::fprintf(stderr, "%s\n", outcome.error.c_str());
    return kExitUsage;
  }
  if (options_.dump && !WriteDump(*session_, *options_.dump, error)) {
    std::fprintf(stderr, "lagoon: %s\n", error.c_str());
    return kExitFailure;
  }
  if (outcome.quit) quit_ = true;
  return kExitOk;
}

void WindowApp::RunRealTime() {
  StepClock clock(Session::kFrameSeconds);
  SteadyClock::time_point last = SteadyClock::now();
  while (!quit_) {
    frame_start_ = SteadyClock::now();
    const double real_seconds = std::chrono::duration<double>(frame_start_ - last).count();
    last = frame_start_;
    PumpEvents(false);
    if (quit_) break;
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
      // Nothing to show: sleep until something happens, and let no game time pile up.
      SDL_WaitEventTimeout(nullptr, 100);
      clock.Reset();
      continue;
    }
    const int steps = options_.fixed_step ? 1 : clock.Advance(real_seconds);
    for (int i = 0; i < steps; ++i) session_->Step();
    Present();
  }
}

int WindowApp::Run() {
  std::string error;
  if (!Open(error)) {
    std::fprintf(stderr, "lagoon: %s\n", error.c_str());
    return kExitFailure;
  }
  int code = kExitOk;
  if (options_.script) {
    code = RunScript();
    // The end of a script closes the window without quitting, as a headless run ends.
    if (code == kExitOk && options_.stay && !quit_) RunRealTime();
  } else {
    RunRealTime();
  }
  if (options_.stats) std::fputs(stats_.Report().c_str(), stdout);
  return code;
}

}  // namespace

std::optional<int> RunWindowed(const Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "lagoon: no display found (%s); running the headless demo instead\n", SDL_GetError());
    return std::nullopt;
  }
  // When no display answers, SDL settles for a window nobody can see; only someone who asks
  // for that driver (SDL_VIDEODRIVER) gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    SDL_Quit();
    std::fprintf(stderr, "lagoon: no display found (SDL found only its \"%s\" video driver); "
                         "running the headless demo instead\n", driver);
    return std::nullopt;
  }
  WindowApp app(options);
  return app.Run();
}

}  // namespace lagoon
