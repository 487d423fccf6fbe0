// A busy water: 200 fish and 50 toys floating, five hearts flying. Cost per frame and heap
// allocations per frame once it is all in motion.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_session.h"
#include "game/core/ManagerScript.h"
#include "game/water/FeedFishScript.h"
#include "game/water/ToyScript.h"

namespace lagoon::bench {
namespace {

constexpr int kFish = 200;
constexpr int kToys = 50;

std::unique_ptr<Session> BusyWater() {
  auto session = MakeSession();
  session->Frames(180);  // past the dolphin's entrance
  Scene& scene = session->GetScene();
  auto* manager = scene.FindComponent<ManagerScript>();
  Random& random = scene.Rng();
  const float water_y = scene.FindByName("WaterSurface")->Position().y;
  for (int i = 0; i < kFish + kToys; ++i) {
    const bool fish = i < kFish;
    GameObject* object = scene.Instantiate(fish ? "Fish" : (i % 2 == 0 ? "Ball" : "Swim_ring"));
    object->SetPosition(Vec3(random.Range(-12.0f, 12.0f), water_y, random.Range(-16.0f, 0.0f)));
    if (fish) {
      object->GetComponent<FeedFishScript>()->setManagerScript(*manager);
      object->GetComponent<FeedFishScript>()->WaterHit();
    } else {
      object->GetComponent<ToyScript>()->setManagerScript(*manager);
      object->GetComponent<ToyScript>()->WaterHit();
    }
  }
  manager->AddFriendPoint(scene.FindByName("Dolphin")->Position(), 10);
  session->Frames(30);  // every sequence under way, contact pairs formed
  return session;
}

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

}  // namespace
}  // namespace lagoon::bench
