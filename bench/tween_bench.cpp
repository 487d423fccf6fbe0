// 10,000 running move tweens updated per frame: ours beside a plain tween library doing the
// same work (a Vec3 tween with the same easing, writing each object's position).
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace lagoon::bench {
namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDuration = 4.0f;

struct Objects {
  Log log;
  Scene scene{log};
  std::vector<GameObject*> objects;
  Objects() {
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) objects.push_back(&scene.CreateObject("o"));
  }
};

Vec3 Goal(int i) { return Vec3(static_cast<float>(i % 100), 1.0f, static_cast<float>(i / 100)); }

void BM_MoveTweens_Lagoon(benchmark::State& state) {
  Objects world;
  TweenSystem& tweens = world.scene.System<TweenSystem>();
  for (int i = 0; i < kTweens; ++i) {
    tweens.Move(*world.objects[static_cast<size_t>(i)], Goal(i), kDuration).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
  }
  tweens.Update(kFrame);  // first update captures the start values
  for (auto _ : state) tweens.Update(kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_MoveTweens_Lagoon)->Unit(benchmark::kMicrosecond);

void BM_MoveTweens_Tweeny(benchmark::State& state) {
  Objects world;
  using Tweeny3 = tweeny::tween<float, float, float>;
  std::vector<Tweeny3> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    const Vec3 goal = Goal(i);
    tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                         .to(goal.x, goal.y, goal.z)
                         .during(static_cast<uint32_t>(kDuration * 1000))
                         .via(tweeny::easing::quadraticOut));
  }
  const auto step_ms = static_cast<int32_t>(kFrame * 1000);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      Tweeny3& t = tweens[static_cast<size_t>(i)];
      // Bounce at the ends, as the yoyo loop above does.
      if (t.progress() >= 1.0f) t.backward();
      if (t.progress() <= 0.0f) t.forward();
      const auto& v = t.step(step_ms);
      world.objects[static_cast<size_t>(i)]->SetPosition(Vec3(v[0], v[1], v[2]));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_MoveTweens_Tweeny)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lagoon::bench
