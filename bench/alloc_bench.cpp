// Heap allocations in steady state: during 600 frames of the game after warm-up, and per
// tween started after warm-up. Both should be zero; the figures are reported as counters.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_session.h"
#include "engine/tween/tween_system.h"

namespace lagoon::bench {
namespace {

void BM_SteadyStateFrameAllocations(benchmark::State& state) {
  auto session = MakeSession();
  session->Frames(600);  // warm-up: start-up, pools and vectors at size
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    session->Frames(600);
    allocations = AllocationCount() - before;
  }
  state.counters["allocs_per_600_frames"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SteadyStateFrameAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TweenStartAllocations(benchmark::State& state) {
  Log log;
  Scene scene(log);
  GameObject& target = scene.CreateObject("target");
  TweenSystem& tweens = scene.System<TweenSystem>();
  auto cycle = [&] {
    int done = 0;
    tweens.Move(target, Vec3(1, 2, 3), 0.1f).OnComplete([&done] { ++done; });
    Tween sequence = tweens.NewSequence();
    sequence.Append(tweens.Scale(target, Vec3(2), 0.05f)).AppendCallback([&done] { ++done; });
    sequence.Join(tweens.Rotate(target, Vec3(0, 360, 0), 0.05f, RotateMode::FullTurn));
    for (int i = 0; i < 12; ++i) tweens.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(done);
  };
  for (int i = 0; i < 50; ++i) cycle();  // warm-up: the pool grows once
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    cycle();
    allocations += AllocationCount() - before;
  }
  // Four tweens start per cycle (move, sequence, scale, rotate).
  state.counters["allocs_per_tween_start"] = static_cast<double>(allocations) / (4.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenStartAllocations);

}  // namespace
}  // namespace lagoon::bench
