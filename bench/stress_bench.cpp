// A busy water: 200 fish and 50 toys floating, five hearts flying; then the same with toy
// play on top: the ring shown and ten toys thrown through it, one a second, the dolphin
// fetching; crowds of fish alone, 200 and 2,000, whose ratio shows how the frame grows with
// the bodies; and crowds of balls, 100 and 1,000, packed where throws land. Cost per frame and heap allocations per frame once it is all in motion.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "alloc_counter.h"
#include "busy_water.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/ui/CommandScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon::bench {
namespace {

constexpr int kRingToys = 10;
constexpr int kFramesPerThrow = 60;
constexpr uint32_t kWaterLayerMask = 1u << 8;  // the layer throws are aimed at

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

// Balls alone, each landed where a throw can land: on the water under a random point of the
// screen, as the game's throw finds it. Most come down in the near half of the water, where at
// 1,000 each touches several others, so the frame over the frame at 100 shows how it grows
// with the touches between triggers as well as with the bodies. balls_left counts those still
// there at the end (none should go: nothing fetches or washes them away in ten seconds).
void BM_BallCrowdPackedFrame(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  auto session = MakeSession();
  session->Frames(180);  // past the dolphin's entrance
  Scene& scene = session->GetScene();
  auto* manager = scene.FindComponent<ManagerScript>();
  const Camera& camera = *Camera::Main(scene);
  const PhysicsWorld& world = *scene.GetServices().physics;
  const Vec2 screen = SessionOptions{}.screen_size;
  Random& random = scene.Rng();
  for (int i = 0; i < balls;) {
    const Ray ray = camera.ScreenPointToRay(Vec2(random.Range(0.0f, screen.x), random.Range(0.0f, screen.y)));
    RaycastHit hit;
    if (!world.Raycast(ray, std::numeric_limits<float>::infinity(), kWaterLayerMask, hit) ||
        hit.object->Name() != "WaterSurface") {
      continue;  // the sky or the sea beyond: no throw lands there
    }
    GameObject* ball = scene.Instantiate("Ball");
    ball->SetPosition(hit.point);
    ball->GetComponent<ToyScript>()->setManagerScript(*manager);
    ball->GetComponent<ToyScript>()->WaterHit();
    ++i;
  }
  session->Frames(30);  // every ball floating, contact pairs formed
  for (auto _ : state) session->Step();
  int left = 0;
  for (const GameObject* object : scene.AllObjects()) left += object->Name().starts_with("Ball") ? 1 : 0;
  state.counters["balls_left"] = left;
}
BENCHMARK(BM_BallCrowdPackedFrame)->Arg(100)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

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
