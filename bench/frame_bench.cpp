// Cost of one headless frame of the game's scene.
#include <benchmark/benchmark.h>

#include "bench_session.h"

namespace lagoon::bench {
namespace {

void BM_HeadlessFrame(benchmark::State& state) {
  auto session = MakeSession();
  session->Frames(120);  // past start-up
  for (auto _ : state) session->Step();
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
}  // namespace lagoon::bench
