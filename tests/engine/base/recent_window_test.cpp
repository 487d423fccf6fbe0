// RecentWindow: the last N items in order, the count of those pushed out, and a ring that
// stops making items once it is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/recent_window.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

struct WindowCase {
  const char* label;
  size_t capacity;
  int pushes;                // items 1..pushes
  std::vector<int> kept;     // oldest first
  uint64_t dropped;
};

class RecentWindowCases : public ::testing::TestWithParam<WindowCase> {};

TEST_P(RecentWindowCases, KeepsTheNewestInOrder) {
  const WindowCase& c = GetParam();
  RecentWindow<int> window(c.capacity);
  for (int i = 1; i <= c.pushes; ++i) window.Push(i);
  EXPECT_EQ(std::vector<int>(window.begin(), window.end()), c.kept);
  ASSERT_EQ(window.size(), c.kept.size());
  for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(window[i], c.kept[i]) << "index " << i;
  EXPECT_EQ(window.Total(), static_cast<uint64_t>(c.pushes));
  EXPECT_EQ(window.Dropped(), c.dropped);
  if (!c.kept.empty()) {
    EXPECT_EQ(window.front(), c.kept.front());
    EXPECT_EQ(window.back(), c.kept.back());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, RecentWindowCases,
    ::testing::Values(WindowCase{"empty", 3, 0, {}, 0}, WindowCase{"not yet full", 3, 2, {1, 2}, 0},
                      WindowCase{"exactly full", 3, 3, {1, 2, 3}, 0},
                      WindowCase{"one pushed out", 3, 4, {2, 3, 4}, 1},
                      WindowCase{"wrapped twice and a bit", 3, 8, {6, 7, 8}, 5},
                      WindowCase{"a window of one", 1, 5, {5}, 4}),
    testing_support::LabelName{});

TEST(RecentWindowTest, IteratorsCountAndSearchAcrossTheWrap) {
  RecentWindow<std::string> window(4);
  for (const char* word : {"a", "b", "c", "d", "b", "f"}) window.Push(std::string(word));
  // Kept: c d b f, the ring's start in the middle of its storage.
  EXPECT_EQ(std::count(window.begin(), window.end(), "b"), 1);
  EXPECT_EQ(window.end() - window.begin(), 4);
  EXPECT_EQ(*std::find(window.begin(), window.end(), "d"), "d");
  EXPECT_EQ(window.begin()[3], "f");
  EXPECT_EQ(*(window.end() - 1), "f");
}

TEST(RecentWindowTest, ClearForgetsTheItemsAndTheCount) {
  RecentWindow<int> window(2);
  for (int i = 0; i < 5; ++i) window.Push(i);
  window.Clear();
  EXPECT_TRUE(window.empty());
  EXPECT_EQ(window.Total(), 0u);
  EXPECT_EQ(window.Dropped(), 0u);
  window.Push(7);
  EXPECT_EQ(window.back(), 7);
}

// Counts the items alive: once the ring is full a push assigns, it makes none.
struct Counted {
  static inline int alive = 0;
  explicit Counted(int v) : value(v) { ++alive; }
  Counted(const Counted& other) : value(other.value) { ++alive; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --alive; }
  int value;
};

TEST(RecentWindowTest, AFullWindowAssignsOverTheOldestSlot) {
  {
    RecentWindow<Counted> window(10);
    const Counted item(0);
    for (int i = 0; i < 10; ++i) window.Push(item);
    const int full = Counted::alive;
    EXPECT_EQ(full, 11);  // ten kept and the one pushed
    for (int i = 0; i < 1000; ++i) window.Push(item);
    EXPECT_EQ(Counted::alive, full);
    EXPECT_EQ(window.size(), 10u);
  }
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace lagoon
