// The table of touching pairs the trigger step keeps: over many steps of random touches it says
// "lasting" exactly for a pair also marked the step before, through the clean-ups and growth
// that pairs coming and going bring.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

#include "engine/physics/touch_table.h"

namespace lagoon::physics_detail {
namespace {

using Pair = std::pair<uint64_t, uint64_t>;

// Marks a random `count` of the pairs among `serials` colliders each step and checks every
// answer against the set of pairs marked in the step before.
void CheckAgainstSets(int serials, int count, int steps, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<uint64_t> serial(1, static_cast<uint64_t>(serials));
  TouchTable table;
  std::set<Pair> before;
  for (uint64_t step = 1; step <= static_cast<uint64_t>(steps); ++step) {
    std::set<Pair> now;
    // Some of the last step's pairs last, the rest are drawn anew (each pair once a step).
    for (const Pair& pair : before) {
      if (random() % 3 != 0) now.insert(pair);
    }
    while (now.size() < static_cast<size_t>(count)) {
      const uint64_t a = serial(random);
      const uint64_t b = serial(random);
      if (a < b) now.insert({a, b});
    }
    for (const Pair& pair : now) {
      ASSERT_EQ(table.Mark(pair.first, pair.second, step), before.count(pair) == 1)
          << "pair " << pair.first << "-" << pair.second << " in step " << step;
    }
    before = std::move(now);
  }
}

TEST(TouchTableTest, LastingOnlyWhenMarkedTheStepBefore) {
  // Few colliders: pairs come back after a gap, which is a new touch, not a lasting one.
  CheckAgainstSets(/*serials=*/12, /*count=*/20, /*steps=*/400, 1);
  // Many: the table is cleaned up and grows while a step is under way.
  CheckAgainstSets(/*serials=*/3000, /*count=*/2500, /*steps=*/60, 2);
}

TEST(TouchTableTest, GrowingCrowdKeepsItsLastingPairs) {
  // Every pair of every step lasts and more join each step, so the table grows many times with
  // all of them current. The new ones are marked first, so it grows while the lasting ones are
  // still waiting for this step's mark: none may be lost on the way.
  TouchTable table;
  for (uint64_t step = 1; step <= 40; ++step) {
    const uint64_t last = step * 100;
    for (uint64_t first = last; first >= 1; --first) {
      ASSERT_EQ(table.Mark(first, first + 1000000, step), first <= last - 100) << "pair " << first << ", step " << step;
    }
  }
}

TEST(TouchTableTest, APairBackAfterAGapIsNew) {
  TouchTable table;
  EXPECT_FALSE(table.Mark(3, 7, 1));
  EXPECT_TRUE(table.Mark(3, 7, 2));
  EXPECT_FALSE(table.Mark(3, 8, 2));  // the same first collider with another
  EXPECT_FALSE(table.Mark(7, 3, 2));  // the other way round is another pair
  // Step 3 without it; step 4 it is back.
  EXPECT_FALSE(table.Mark(3, 7, 4));
  EXPECT_TRUE(table.Mark(3, 7, 5));
}

}  // namespace
}  // namespace lagoon::physics_detail
