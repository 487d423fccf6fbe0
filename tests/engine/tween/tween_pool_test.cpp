// The tween pool: a warmed-up game starts tweens and sequences without allocating, and many
// tweens at once all finish.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "tests/engine/tween/tween_fixture.h"

// Counts heap allocations while a test asks for it, to prove a warmed-up tween costs none.
// This replaces the global allocator for the whole test binary; it only counts, nothing else
// changes.
namespace {
std::atomic<bool> g_count_allocations{false};
std::atomic<long> g_allocations{0};

// Out of line so the compiler does not pair the free with the new expression it came from.
[[gnu::noinline]] void* TakeBlock(std::size_t size) {
  if (g_count_allocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void GiveBlock(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return TakeBlock(size); }
void* operator new[](std::size_t size) { return TakeBlock(size); }
void operator delete(void* p) noexcept { GiveBlock(p); }
void operator delete[](void* p) noexcept { GiveBlock(p); }
void operator delete(void* p, std::size_t) noexcept { GiveBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { GiveBlock(p); }

namespace lagoon {
namespace {

TEST_F(TweenTest, WarmedUpTweensAndSequencesAllocateNothing) {
  GameObject& o = Make("o");
  auto* rect = o.AddComponent<RectTransform>();
  int completions = 0;
  float value = 0.0f;
  auto round = [&] {
    tweens().Move(o, Vec3(1, 2, 3), 0.5f).OnComplete([&completions] { ++completions; });
    tweens().Rotate(o, Vec3(0, 90, 0), 0.5f);
    tweens().Jump(o, Vec3(0, 0, 0), 1.0f, 2, 0.5f).SetDelay(0.5f);
    tweens().AnchorPos(*rect, Vec2(3, 4), 0.5f);
    tweens().Float(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; }).SetLoops(2, LoopType::Yoyo);
    tweens()
        .NewSequence()
        .Append(tweens().MoveX(o, 5.0f, 0.25f))
        .Join(tweens().Scale(o, Vec3(2.0f), 0.25f))
        .AppendCallback([&completions] { ++completions; })
        .Append(tweens().LocalRotate(o, Vec3(0, 360, 0), 0.25f, RotateMode::FullTurn))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&completions] { ++completions; });
    for (int i = 0; i < 90; ++i) tweens().Update(1.0f / 60.0f);
  };
  round();
  ASSERT_EQ(tweens().ActiveCount(), 0u);
  g_allocations = 0;
  g_count_allocations = true;
  round();
  round();
  g_count_allocations = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // Per round: the move, the yoyo sequence's callback going there and back, the sequence.
  EXPECT_EQ(completions, 12);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ManyTweensAtOnceAllFinish) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 500; ++i) {
    objects.push_back(&Make("o"));
    tweens().MoveX(*objects.back(), static_cast<float>(i), 0.5f + 0.001f * static_cast<float>(i));
  }
  EXPECT_EQ(tweens().ActiveCount(), 500u);
  Run(60, 1.0f / 60.0f);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(objects[static_cast<size_t>(i)]->Position().x, static_cast<float>(i));
  }
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace lagoon
