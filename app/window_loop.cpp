// The window loop: opening the game on a window, real-time and scripted frames, events,
// presenting, screenshots and --stats.
#include "app/window_loop.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "engine/base/play_frame.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/frame_stats.h"
#include "engine/platform/step_clock.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace lagoon {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Initialised before main runs, so start-up time includes loading the program.
const SteadyClock::time_point kProcessStart = SteadyClock::now();

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A hidden window is looked at again this often, in milliseconds.
constexpr int kHiddenWaitMs = 100;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Thrown out of the frame hook when the window is closed while a script runs: the script
// cannot go on without its window.
struct WindowClosed {};

class WindowApp {
 public:
  WindowApp(const Options& options, Window& window, const WindowBackends& backends)
      : options_(options), window_(window), backends_(backends) {}
  ~WindowApp();
  int Run();
#if defined(__EMSCRIPTEN__)
  // The browser's side: the page gets control back after every frame, so the real-time
  // frames come from its animation frames instead of a loop. Returns the exit code when the
  // game is over at once (a script without --stay, a failure), else nothing.
  std::optional<int> RunInPage();
  // The page was hidden (true) or shown again: the game pauses and saves at once, since a
  // hidden page gets no frames to do it in.
  void PageHidden(bool hidden);
#endif

 private:
  bool Open(std::string& error);
  int RunScript();
  void RunRealTime();
  void StartRealTime();
  // One real-time frame once it is due; `may_wait` lets a hidden window wait for events.
  void RealTimeFrame(bool may_wait);
  void WaitForNextFrame();
  void PumpEvents(bool scripted);
  void Apply(const AppEvent& event, bool scripted);
  void FollowDrawableSize();
  void PlaceFrame();
  void Present();
  std::string Screenshot(const std::string& file);

  const Options& options_;
  Window& window_;
  const WindowBackends& backends_;
  Log audio_log_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ImageCodec> images_;
  FrameStats stats_;
  SteadyClock::time_point frame_start_ = SteadyClock::now();
  SteadyClock::time_point last_present_;
  int drawable_width_ = 0;
  int drawable_height_ = 0;
  PlayFrame frame_;            // where the game plays inside the drawable
  bool pointer_held_ = false;  // a press inside the frame has not been released yet
  bool scripted_ = false;  // a script drives the frames: each step is presented
  bool bad_assets_ = false;  // Open failed on the scene files, the player's input, not the machine
  bool quit_ = false;
  bool presented_ = false;
  std::optional<FramePacer> pacer_;  // real-time play's frame deadlines
  std::optional<StepClock> clock_;   // real-time play's fixed steps
  SteadyClock::time_point last_;     // the last real-time frame's start
  bool hidden_ = false;              // the window showed nothing at the last frame
};

WindowApp::~WindowApp() {
  // What draws goes while the window's context lives; the scene before the sound it plays.
  if (session_) {
    session_->GetScene().GetServices().renderer = nullptr;
    session_->GetScene().GetServices().images = nullptr;
  }
  renderer_.reset();
  session_.reset();  // the last save, and the store folded and closed
  if (backends_.quick_exit && audio_ != nullptr) {
    audio_->SilenceForExit();
    (void)audio_.release();  // left to the process's end, deliberately
    return;
  }
  audio_.reset();
}

bool WindowApp::Open(std::string& error) {
  if (backends_.open_audio) {
    // The session's log does not exist yet; what the sound device says goes to the terminal.
    audio_log_.EchoTo(stderr);
    audio_ = backends_.open_audio(options_.session.assets_dir, audio_log_);
  }

  const WindowMetrics metrics = window_.Metrics();
  drawable_width_ = metrics.drawable_width;
  drawable_height_ = metrics.drawable_height;
  SessionOptions session_options = options_.session;
  if (drawable_width_ > 0 && drawable_height_ > 0) {
    frame_ = FitPlayFrame(drawable_width_, drawable_height_);
    session_options.screen_size = Vec2(static_cast<float>(frame_.width), static_cast<float>(frame_.height));
  }
  session_options.audio = audio_.get();
  if (backends_.urls != nullptr) session_options.urls = backends_.urls;
  if (session_options.language_code.empty() && backends_.device_language) {
    session_options.language_code = backends_.device_language();  // still empty: the environment's
  }
  session_options.echo_log = true;  // a player at a terminal sees what the game reports
  session_options.open_url = backends_.open_url;
  Result<std::unique_ptr<Session>> session = Session::Create(session_options);
  if (!session) {
    error = session.Error();
    bad_assets_ = true;
    return false;
  }
  session_ = std::move(*session);
  if (backends_.after_save) session_->Prefs().SetAfterSave(backends_.after_save);
  // The frame rate is measured against the real clock.
  session_->GetScene().GetServices().real_time = [] { return SecondsSince(kProcessStart); };
  // The window shows the screen the options describe, at the play frame's size.
  if (drawable_width_ > 0 && drawable_height_ > 0) {
    session_->SetScreenSize(Vec2(static_cast<float>(frame_.width), static_cast<float>(frame_.height)));
  }
  if (backends_.create_renderer) {
    Result<std::unique_ptr<Renderer>> renderer = backends_.create_renderer(options_.session.assets_dir, session_->GetLog());
    if (!renderer) {
      error = renderer.Error();
      return false;
    }
    renderer_ = std::move(*renderer);
  } else {
    renderer_ = std::make_unique<NullRenderer>();
  }
  renderer_->SetSamples(options_.msaa);
  renderer_->Resize(drawable_width_, drawable_height_);
  Services& services = session_->GetScene().GetServices();
  services.renderer = renderer_.get();
  if (backends_.create_image_codec) {
    images_ = backends_.create_image_codec();
    services.images = images_.get();
  }
  // A phone's shape brings its own density (scaled to the window); else the display's.
  if (backends_.display_dpi && options_.session.device == nullptr) {
    if (const float dpi = backends_.display_dpi(); dpi > 0.0f) services.platform.dpi = dpi;
  }
  renderer_->SetFrame(frame_);

  session_->SetAfterFrame([this] {
    if (!scripted_) return;  // real-time play presents once after all of a frame's steps
    PumpEvents(true);
    if (quit_) throw WindowClosed{};
    Present();
  });
  session_->SetScreenshot([this](const std::string& file) { return Screenshot(file); });
  return true;
}

void WindowApp::FollowDrawableSize() {
  const WindowMetrics metrics = window_.Metrics();
  const int width = metrics.drawable_width;
  const int height = metrics.drawable_height;
  // A minimised window may report nothing; the last real size stays.
  if (width < 1 || height < 1 || (width == drawable_width_ && height == drawable_height_)) return;
  drawable_width_ = width;
  drawable_height_ = height;
  renderer_->Resize(width, height);
  PlaceFrame();
}

void WindowApp::PlaceFrame() {
  frame_ = FitPlayFrame(drawable_width_, drawable_height_);
  renderer_->SetFrame(frame_);
  // The game's screen is the frame: its layout, camera, touch and safe area all fit that.
  session_->SetScreenSize(Vec2(static_cast<float>(frame_.width), static_cast<float>(frame_.height)));
}

void WindowApp::Apply(const AppEvent& event, bool scripted) {
  Input& input = session_->GetInput();
  // Anything the player does, but a mouse passing over the window, brings the full rate back.
  if (pacer_ && (event.kind != AppEventKind::PointerMove || pointer_held_)) pacer_->Wake(SecondsSince(kProcessStart));
  switch (event.kind) {
    case AppEventKind::Quit:
      quit_ = true;
      session_->GetScene().NotifyQuit();
      return;
    case AppEventKind::Resized:
      FollowDrawableSize();
      return;
    case AppEventKind::ToggleFullscreen:
      window_.ToggleFullscreen();
      FollowDrawableSize();
      return;
    case AppEventKind::ToggleFps:
      session_->ShowFps(!session_->FpsShown());
      return;
    default:
      break;
  }
  // A script plays the pointer and the lifecycle itself; the user's would make it unrepeatable.
  if (scripted) return;
  // A press beside the frame touches nothing; one that began inside follows the finger to
  // the frame's edge and lets go there.
  switch (event.kind) {
    // Through the session, so a test ad drawn over the game takes the presses on it.
    case AppEventKind::PointerDown:
      if (!FrameContains(frame_, event.position)) break;
      if (event.touch) input.SetTouchScreen(true);
      pointer_held_ = true;
      session_->Press(ToFramePixels(frame_, event.position));
      break;
    case AppEventKind::PointerMove:
      if (pointer_held_ || FrameContains(frame_, event.position)) session_->Drag(ToFramePixels(frame_, event.position));
      break;
    case AppEventKind::PointerUp:
      if (!pointer_held_) break;
      pointer_held_ = false;
      session_->ReleaseAt(ToFramePixels(frame_, event.position));
      break;
    case AppEventKind::PointerCancel:
      pointer_held_ = false;
      session_->CancelPointer();
      break;
    case AppEventKind::Wheel:
      if (FrameContains(frame_, event.position)) input.Wheel(ToFramePixels(frame_, event.position), event.notches);
      break;
    case AppEventKind::FocusChanged:
      if (!event.value && window_.CancelPointer()) {
        pointer_held_ = false;
        input.PointerCancel();
      }
      session_->GetScene().NotifyFocus(event.value);
      break;
    case AppEventKind::PauseChanged:
      session_->GetScene().NotifyPause(event.value);
      break;
    case AppEventKind::Back:
      (void)session_->Back();
      break;
    case AppEventKind::TakePhoto:
      if (std::string problem = session_->TakePhoto(); !problem.empty()) session_->GetLog().Write(problem);
      break;
    default:
      break;
  }
}

void WindowApp::PumpEvents(bool scripted) {
  while (const std::optional<AppEvent> event = window_.PollEvent()) {
    Apply(*event, scripted);
    if (quit_) return;
  }
}

void WindowApp::Present() {
  FollowDrawableSize();
  renderer_->Render(session_->GetScene());
  const double cpu_seconds = SecondsSince(frame_start_);
  window_.Present();
  const SteadyClock::time_point presented = SteadyClock::now();
  if (presented_) stats_.AddInterval(std::chrono::duration<double>(presented - last_present_).count());
  last_present_ = presented;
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
  if (!renderer_->ReadPixels(width, height, rgba) || !HoldsRgbaImage(width, height, rgba)) {
    return "cannot write \"" + file + "\": no frame has been drawn to read";
  }
  const std::string error = window_.WritePng(file, width, height, rgba);
  // Writing the file is no frame's work.
  frame_start_ = SteadyClock::now();
  if (!error.empty()) return "cannot write \"" + file + "\": " + error;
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

void WindowApp::StartRealTime() {
  clock_.emplace(Session::kFrameSeconds);
  FramePacing pacing;
  pacing.refresh_hz = window_.RefreshRate();
  pacing.present_waits = window_.PresentWaits() || options_.fixed_step;
  pacing.idle_fps = options_.idle_fps;
  pacer_.emplace(pacing);
  last_ = SteadyClock::now();
  hidden_ = false;
}

void WindowApp::RealTimeFrame(bool may_wait) {
  if (!window_.Shown()) {
    // Nothing to show: no frames and no sound until something happens, and no game time
    // piles up meanwhile.
    if (!hidden_ && audio_ != nullptr) audio_->SetPaused(true);
    hidden_ = true;
    if (may_wait) window_.WaitEvent(kHiddenWaitMs);
    clock_->Reset();
    last_ = SteadyClock::now();
    return;
  }
  if (hidden_ && audio_ != nullptr) audio_->SetPaused(false);
  hidden_ = false;
  frame_start_ = SteadyClock::now();
  const double real_seconds = std::chrono::duration<double>(frame_start_ - last_).count();
  last_ = frame_start_;
  const int steps = options_.fixed_step ? 1 : clock_->Advance(real_seconds);
  for (int i = 0; i < steps; ++i) session_->Step();
  Present();
  pacer_->FrameDone(session_->Stirred() || pointer_held_, SecondsSince(kProcessStart));
}

void WindowApp::RunRealTime() {
  StartRealTime();
  while (!quit_) {
    WaitForNextFrame();
    if (quit_) break;
    RealTimeFrame(true);
  }
}

// Takes the events that come meanwhile (a touch wakes the pacer and the frame comes at once),
// sleeping in the window's event wait until a millisecond before the frame is due.
void WindowApp::WaitForNextFrame() {
  for (;;) {
    PumpEvents(false);
    if (quit_) return;
    const double remaining = pacer_->NextFrameAt() - SecondsSince(kProcessStart);
    if (remaining <= 0.0) return;
    if (remaining > 0.002) {
      window_.WaitEvent(static_cast<int>((remaining - 0.001) * 1000.0));
    } else {
      std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
    }
  }
}

int WindowApp::Run() {
  std::string error;
  if (!Open(error)) {
    std::fprintf(stderr, "lagoon: %s\n", error.c_str());
    return bad_assets_ ? kExitUsage : kExitFailure;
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

#if defined(__EMSCRIPTEN__)

// The game playing in the page, and what to tell when it ends.
WindowApp* page_app = nullptr;
std::function<void(int)> page_ended;

void EndInPage(int code) {
  WindowApp* app = page_app;
  page_app = nullptr;
  delete app;  // the last save, and the store folded and closed
  if (page_ended) page_ended(code);
}

std::optional<int> WindowApp::RunInPage() {
  std::string error;
  if (!Open(error)) {
    std::fprintf(stderr, "lagoon: %s\n", error.c_str());
    return bad_assets_ ? kExitUsage : kExitFailure;
  }
  if (options_.script) {
    const int code = RunScript();
    if (code != kExitOk || !options_.stay || quit_) return code;
  }
  StartRealTime();
  // The page's animation frames from now on; the frame is drawn when it is due.
  emscripten_set_main_loop_arg(
      [](void* opaque) {
        auto* app = static_cast<WindowApp*>(opaque);
        app->PumpEvents(false);
        if (!app->quit_ && app->pacer_->NextFrameAt() - SecondsSince(kProcessStart) > 0.002) return;
        if (!app->quit_) app->RealTimeFrame(false);
        if (!app->quit_) return;
        emscripten_cancel_main_loop();
        if (app->options_.stats) std::fputs(app->stats_.Report().c_str(), stdout);
        EndInPage(kExitOk);
      },
      this, 0, 0);
  return std::nullopt;
}

void WindowApp::PageHidden(bool hidden) {
  if (session_ == nullptr || scripted_) return;
  if (audio_ != nullptr) audio_->SetPaused(hidden);
  session_->GetScene().NotifyPause(hidden);
  if (!hidden) {
    clock_->Reset();
    last_ = SteadyClock::now();
  }
}

#endif

}  // namespace

int RunWindowLoop(const Options& options, Window& window, const WindowBackends& backends) {
#if defined(__EMSCRIPTEN__)
  // Lives on after this returns, while the page's frames play; freed when the game ends.
  page_ended = backends.ended;
  page_app = new WindowApp(options, window, backends);
  if (const std::optional<int> code = page_app->RunInPage()) EndInPage(*code);
  return kExitOk;
#else
  WindowApp app(options, window, backends);
  return app.Run();
#endif
}

}  // namespace lagoon

#if defined(__EMSCRIPTEN__)
// Called by the page on visibilitychange and pagehide (web/lagoon-page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lagoon_page_hidden(int hidden) {
  if (lagoon::page_app != nullptr) lagoon::page_app->PageHidden(hidden != 0);
}
#endif
