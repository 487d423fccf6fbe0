// Frames in the window: the game stepped, drawn by the GL renderer and presented, timed
// whole (from one frame's start to the next, presenting included). The busy water by
// default; --idle for the game as it starts, with nothing thrown. --screenshot keeps the
// last frame, to hold the picture against another build's. --smoothing off draws the edges
// unsmoothed; both alternates, in one run, and prints what the smoothing costs.
//
//   lagoon_window_bench [--window WxH] [--frames N] [--idle] [--smoothing on|off|both] [--screenshot FILE.png]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "busy_water.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/base/log.h"
#include "engine/mesh/mesh_library.h"
#include "engine/platform/frame_stats.h"
#include "engine/render/renderer.h"
#include "game/game_meshes.h"

namespace lagoon::bench {
namespace {

constexpr int kWarmUpFrames = 60;  // past the first frames' shader set-up and the levels being made

struct BenchOptions {
  int width = 540, height = 1170;
  int frames = 600;
  bool idle = false;
  std::string smoothing = "on";  // on, off, or both: alternate frames, each timed apart
  std::string screenshot;
};

bool Parse(int argc, char** argv, BenchOptions& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--idle") {
      out.idle = true;
    } else if (arg == "--window" && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &out.width, &out.height) != 2 || out.width < 1 || out.height < 1) {
        std::fprintf(stderr, "lagoon_window_bench: --window wants WxH, not \"%s\"\n", argv[i]);
        return false;
      }
    } else if (arg == "--smoothing" && has_value) {
      out.smoothing = argv[++i];
      if (out.smoothing != "on" && out.smoothing != "off" && out.smoothing != "both") {
        std::fprintf(stderr, "lagoon_window_bench: --smoothing wants on, off or both, not \"%s\"\n", argv[i]);
        return false;
      }
    } else if (arg == "--screenshot" && has_value) {
      out.screenshot = argv[++i];
    } else if (arg == "--frames" && has_value) {
      out.frames = std::atoi(argv[++i]);
      if (out.frames < 1) {
        std::fprintf(stderr, "lagoon_window_bench: --frames wants a positive count, not \"%s\"\n", argv[i]);
        return false;
      }
    } else {
      std::fprintf(stderr, "usage: lagoon_window_bench [--window WxH] [--frames N] [--idle] [--smoothing on|off|both] [--screenshot FILE.png]\n");
      return false;
    }
  }
  return true;
}

int Run(const BenchOptions& options) {
  WindowSettings settings;
  settings.title = "Lagoon window bench";
  settings.width = options.width;
  settings.height = options.height;
  SdlWindowOpening opening = OpenSdlWindow(settings);
  if (!opening.window) {
    std::fprintf(stderr, "lagoon_window_bench: %s\n", opening.error.c_str());
    return 1;
  }
  Window& window = *opening.window;
  const WindowMetrics metrics = window.Metrics();
  auto session = MakeSession(0, Vec2(static_cast<float>(metrics.drawable_width), static_cast<float>(metrics.drawable_height)));
  MeshLibrary meshes;
  RegisterEngineMeshes(meshes);
  RegisterGameMeshes(meshes);
  Result<std::unique_ptr<Renderer>> made = CreateGlRenderer(LAGOON_ASSETS_DIR, meshes, session->GetLog());
  if (!made) {
    std::fprintf(stderr, "lagoon_window_bench: %s\n", made.Error().c_str());
    return 1;
  }
  Renderer& renderer = **made;
  renderer.Resize(metrics.drawable_width, metrics.drawable_height);
  if (options.idle) {
    session->Frames(180);  // past the dolphin's entrance
  } else {
    FillWithFishAndToys(*session);
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> frame_ms;
  std::vector<double> unsmoothed_ms;  // with --smoothing both: the frames drawn without it
  const bool both = options.smoothing == "both";
  renderer.SetEdgeSmoothing(options.smoothing != "off");
  int max_draw_calls = 0;
  int64_t max_triangles = 0;
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kWarmUpFrames + options.frames; ++i) {
    while (window.PollEvent()) {
    }
    session->Step();
    const bool smoothed = !both || i % 2 == 0;
    if (both) renderer.SetEdgeSmoothing(smoothed);
    renderer.Render(session->GetScene());
    window.Present();
    const Clock::time_point end = Clock::now();
    if (i >= kWarmUpFrames) {
      // Timed from this frame's own start: with both, neighbouring frames differ in kind.
      (smoothed ? frame_ms : unsmoothed_ms).push_back(std::chrono::duration<double, std::milli>(end - start).count());
      max_draw_calls = std::max(max_draw_calls, renderer.DrawCalls());
      max_triangles = std::max(max_triangles, renderer.Triangles());
    }
    start = end;
  }
  std::printf("%s scene at %dx%d, %d frames: median %.2f ms, p99 %.2f ms; draw calls %d, triangles %lld\n",
              options.idle ? "idle" : "stress", metrics.drawable_width, metrics.drawable_height, options.frames,
              Percentile(frame_ms, 50.0), Percentile(frame_ms, 99.0), max_draw_calls,
              static_cast<long long>(max_triangles));
  if (both) {
    const double on = Percentile(frame_ms, 50.0);
    const double off = Percentile(unsmoothed_ms, 50.0);
    std::printf("edge smoothing: median %.2f ms with, %.2f ms without: %.2f ms a frame\n", on, off, on - off);
  }
  if (!options.screenshot.empty()) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const std::string error = renderer.ReadPixels(width, height, rgba)
                                  ? window.WritePng(options.screenshot, width, height, rgba)
                                  : std::string("no frame to read");
    if (!error.empty()) std::fprintf(stderr, "lagoon_window_bench: %s: %s\n", options.screenshot.c_str(), error.c_str());
  }
  EndSession(session);
  return 0;
}

}  // namespace
}  // namespace lagoon::bench

int main(int argc, char** argv) {
  lagoon::bench::BenchOptions options;
  if (!lagoon::bench::Parse(argc, argv, options)) return 2;
  return lagoon::bench::Run(options);
}
