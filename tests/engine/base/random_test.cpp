// Seeded random numbers are the same on every C++ library: where the library is libstdc++,
// every range of a table gives what its standard distributions give from the same seed;
// everywhere, draws stay inside their ranges and reach both ends of small ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/base/random.h"

namespace lagoon {
namespace {

struct IntRange {
  int min;
  int max;  // past the end
};

const std::vector<IntRange> kIntRanges = {
    {0, 2}, {0, 3}, {-5, 5}, {0, 7}, {1, 1000}, {-1000000, 1000000},
    {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}, {0, 1 << 30},
};

struct FloatRange {
  float min;
  float max;
};

const std::vector<FloatRange> kFloatRanges = {
    {0.0f, 1.0f}, {-1.0f, 1.0f}, {0.0f, 360.0f}, {-3.5f, -0.25f}, {1e-6f, 2e-6f}, {-1e6f, 1e6f},
};

TEST(RandomTest, DrawsStayInTheirRangesAndReachBothEnds) {
  Random random(3);
  for (const IntRange& r : kIntRanges) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(r.min, r.max);
      ASSERT_GE(value, r.min);
      ASSERT_LT(value, r.max);
      seen.insert(value);
    }
    if (static_cast<int64_t>(r.max) - r.min <= 7) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(r.max - r.min)) << r.min << ".." << r.max;
    }
  }
  for (const FloatRange& r : kFloatRanges) {
    for (int i = 0; i < 2000; ++i) {
      const float value = random.Range(r.min, r.max);
      ASSERT_GE(value, r.min);
      ASSERT_LE(value, r.max);
      const float inclusive = random.RangeInclusive(r.min, r.max);
      ASSERT_GE(inclusive, r.min);
      ASSERT_LE(inclusive, r.max);
    }
  }
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.RangeInclusive(2.0f, 1.0f), 2.0f);
}

#if defined(__GLIBCXX__)
// The desktop's library: the same numbers as its distributions, so every seed plays as it
// always did there, and the browser's build plays the same.
TEST(RandomTest, SameDrawsAsTheStandardDistributionsOfLibstdcxx) {
  for (uint64_t seed : {0ull, 1ull, 7ull, 123456789ull}) {
    Random ours(seed);
    std::mt19937_64 theirs(seed);
    for (int round = 0; round < 500; ++round) {
      for (const IntRange& r : kIntRanges) {
        ASSERT_EQ(ours.Range(r.min, r.max), std::uniform_int_distribution<int>(r.min, r.max - 1)(theirs))
            << "seed " << seed << " round " << round << " range " << r.min << ".." << r.max;
      }
      for (const FloatRange& r : kFloatRanges) {
        ASSERT_EQ(ours.Range(r.min, r.max), std::uniform_real_distribution<float>(r.min, r.max)(theirs))
            << "seed " << seed << " round " << round << " range " << r.min << ".." << r.max;
        const float above = std::nextafter(r.max, r.max + 1.0f);
        ASSERT_EQ(ours.RangeInclusive(r.min, r.max), std::uniform_real_distribution<float>(r.min, above)(theirs))
            << "seed " << seed << " round " << round << " range " << r.min << ".." << r.max;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace lagoon
