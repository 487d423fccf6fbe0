// A busy water: 200 fish and 50 toys floating, five hearts flying; then the same with toy
// play on top: the ring shown and ten toys thrown through it, one a second, the dolphin
// fetching; and crowds of fish alone, 200 and 2,000, whose ratio shows how the frame grows with
// the bodies. Cost per frame and heap allocations per frame once it is all in motion.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "alloc_counter.h"
#include "busy_water.h"
#include "engine/physics/physics.h"
#include "game/ui/CommandScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon::bench {
namespace {

constexpr int kRingToys = 10;
constexpr int kFramesPerThrow = 60;

void BM_StressFrame(benchmark::State& state) {
  auto session = BusyWater();
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    session->Step();
    allocations += AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
// Fish bob for 40 s before they sink: stay well inside that.
BENCHMARK(BM_StressFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Fish only, floating, each with the same room whatever their number (the square they share
// grows with it, up to the whole water at 2,000): the frame at 2,000 over the frame at 200 is
// how the cost grows with the bodies.
// physics_us is the physics step's own share of the frame, timed around the session's step.
void BM_FishCrowdFrame(benchmark::State& state) {
  const int fish = static_cast<int>(state.range(0));
  const float half = 29.0f * std::sqrt(static_cast<float>(fish) / 2000.0f);
  auto session = BusyWater(fish, 0, Patch{half, half});
  Scene& scene = session->GetScene();
  PhysicsWorld& world = *scene.GetServices().physics;
  std::chrono::steady_clock::duration in_physics{};
  scene.SetPhaseHook(FramePhase::Physics, [&] {
    const auto start = std::chrono::steady_clock::now();
    world.Step(scene.Clock().Delta());
    in_physics += std::chrono::steady_clock::now() - start;
  });
  for (auto _ : state) session->Step();
  state.counters["fish"] = fish;
  state.counters["physics_us"] =
      std::chrono::duration<double, std::micro>(in_physics).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FishCrowdFrame)->Arg(200)->Arg(2000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// 2,000 fish packed into the stress scene's patch: about 13 more touches per fish, so this
// one grows with the touches as much as with the bodies.
void BM_FishCrowdPackedFrame(benchmark::State& state) {
  auto session = BusyWater(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) session->Step();
}
BENCHMARK(BM_FishCrowdPackedFrame)->Arg(2000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The busy water with the toy command chosen and the ring shown. Each throw is one toy
// target on the water under the ring (a press, a drag onto where the ring is now, since the
// press may place it anew, and the release), so every frame of the run is a frame of play.
void BM_StressFrameRingPlay(benchmark::State& state) {
  auto session = BusyWater();
  session->GetScene().FindComponent<CommandScript>()->ButtonState(true);  // free play, as after the tutorial
  session->Click("ButtonToy");
  session->Click("ButtonBall");
  Scene& scene = session->GetScene();
  const auto* ring = scene.FindComponent<PointManagerScript>();
  const float water_y = scene.FindByName("WaterSurface")->Position().y;
  auto under_ring = [&] {
    const Vec3 at = ring->Point->Position();
    return session->ScreenPointOf(Vec3(at.x, water_y, at.z));
  };
  uint64_t allocations = 0;
  uint64_t between_throws = 0;  // frames without a touch: no toy is made in them
  int64_t frames = 0;
  for (auto _ : state) {
    const int64_t beat = frames % kFramesPerThrow;
    if (beat == 0) session->Press(under_ring());
    if (beat == 1) session->Drag(under_ring());
    if (beat == 2) session->Release();
    const uint64_t before = AllocationCount();
    session->Step();
    const uint64_t made = AllocationCount() - before;
    allocations += made;
    if (beat > 2) between_throws += made;
    ++frames;
  }
  const int64_t quiet_frames = frames - 3 * ((frames + kFramesPerThrow - 1) / kFramesPerThrow);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs_between_throws"] = static_cast<double>(between_throws) / static_cast<double>(quiet_frames);
  // The ring hides while its toy is fetched, so only some of the ten go in: each hit rings.
  int hits = 0;
  for (const auto& played : session->Audio().History()) hits += played.clip == ring->se_success ? 1 : 0;
  state.counters["ring_hits"] = hits;
}
BENCHMARK(BM_StressFrameRingPlay)->Iterations(kRingToys * kFramesPerThrow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lagoon::bench
