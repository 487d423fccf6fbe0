// The sphere crowd's grid against a count of every pair: over many steps of spheres moving
// (some across cells, some leaping), joining, leaving (their slots taken by newcomers),
// switched off and on, the touches it reports as new are exactly the pairs that touch now and
// did not in the step before, each once and first-joined side first; its look-up by box finds
// every sphere whose bounds meet the box.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/sphere_crowd.h"
#include "engine/physics/touch_tests.h"

namespace lagoon::physics_detail {
namespace {

using Pair = std::pair<uint64_t, uint64_t>;

struct CrowdCase {
  const char* label;
  int spheres;
  float side;        // the square (or cube) they move in
  bool flat;         // all at one height, as on the water
  float big_radius;  // one sphere this large among the rest (0: none)
  uint32_t seed;
};

class SphereCrowdTest : public ::testing::TestWithParam<CrowdCase> {};

// Every pair by brute force, with the rules the crowd keeps.
std::set<Pair> CountedTouches(const SphereCrowd& crowd) {
  std::set<Pair> touching;
  for (uint32_t i = 0; i < crowd.SlotCount(); ++i) {
    const SphereCrowd::Sphere& a = crowd.At(i);
    if (!a.takes_part) continue;
    for (uint32_t j = 0; j < crowd.SlotCount(); ++j) {
      const SphereCrowd::Sphere& b = crowd.At(j);
      if (!b.takes_part || b.serial <= a.serial || a.owner == b.owner) continue;
      if ((!a.is_trigger && !b.is_trigger) || (!a.on_body && !b.on_body)) continue;
      if (SpheresTouch(btVector3(a.x, a.y, a.z), a.radius, btVector3(b.x, b.y, b.z), b.radius)) {
        touching.insert({a.serial, b.serial});
      }
    }
  }
  return touching;
}

TEST_P(SphereCrowdTest, ReportsExactlyThePairsThatBeganTouching) {
  const CrowdCase& c = GetParam();
  std::mt19937 random(c.seed);
  std::uniform_real_distribution<float> across(0.0f, c.side);
  std::uniform_real_distribution<float> nudge(-0.08f, 0.08f);
  std::uniform_int_distribution<int> die(0, 99);
  SphereCrowd crowd;
  uint64_t next_serial = 1;
  std::vector<uint32_t> slots;
  auto place = [&](SphereCrowd::Sphere& s) {
    s.x = across(random);
    s.y = c.flat ? 2.3f : across(random);
    s.z = across(random);
  };
  auto join = [&] {
    const uint64_t serial = next_serial++;
    // Every fifth pair of spheres shares an object; a few are solid, a few without a body.
    const uint32_t slot = crowd.Join(serial, serial / 10, ColliderId{static_cast<uint32_t>(serial), 1});
    SphereCrowd::Sphere& s = crowd.At(slot);
    place(s);
    s.radius = 0.25f + 0.1f * static_cast<float>(serial % 3);
    s.is_trigger = die(random) < 85;
    s.on_body = die(random) < 85;
    s.takes_part = true;
    slots.push_back(slot);
  };
  for (int i = 0; i < c.spheres; ++i) join();
  if (c.big_radius > 0.0f) crowd.At(slots[3]).radius = c.big_radius;
  if (c.spheres > 7) crowd.At(slots[7]).radius = 0.0f;

  std::set<Pair> before;
  size_t entries = 0;
  for (int step = 0; step < 60; ++step) {
    if (step > 0) {
      for (size_t n = 0; n < slots.size(); ++n) {
        SphereCrowd::Sphere& s = crowd.At(slots[n]);
        const int roll = die(random);
        if (roll < 60) {
          s.x += nudge(random);
          s.z += nudge(random);
          if (!c.flat) s.y += nudge(random);
        } else if (roll < 63) {
          place(s);  // a leap
        } else if (roll < 66) {
          s.takes_part = !s.takes_part;
        }
      }
      // A few leave; newcomers take their slots.
      for (int k = 0; k < 3; ++k) {
        const size_t n = static_cast<size_t>(die(random)) % slots.size();
        crowd.Leave(slots[n]);
        slots.erase(slots.begin() + static_cast<long>(n));
        join();
      }
    }
    std::vector<PairRecord> entering;
    crowd.FindTouches(entering);
    const std::set<Pair> now = CountedTouches(crowd);
    std::set<Pair> reported;
    for (const PairRecord& pair : entering) {
      ASSERT_LT(pair.first_serial, pair.second_serial) << c.label << ", step " << step;
      EXPECT_EQ(pair.first.Index(), pair.first_serial);
      EXPECT_EQ(pair.second.Index(), pair.second_serial);
      ASSERT_TRUE(reported.insert({pair.first_serial, pair.second_serial}).second)
          << c.label << ": pair " << pair.first_serial << "-" << pair.second_serial << " twice in step " << step;
    }
    std::set<Pair> expected;
    for (const Pair& pair : now) {
      if (before.count(pair) == 0) expected.insert(pair);
    }
    ASSERT_EQ(reported, expected) << c.label << ", step " << step;
    entries += reported.size();
    before = now;
  }
  EXPECT_GT(entries, static_cast<size_t>(c.spheres)) << c.label << ": the crowd hardly touched";
}

TEST_P(SphereCrowdTest, LookUpByBoxFindsEverySphereItMeets) {
  const CrowdCase& c = GetParam();
  std::mt19937 random(c.seed + 1);
  std::uniform_real_distribution<float> across(0.0f, c.side);
  std::uniform_real_distribution<float> size(0.0f, 2.0f);
  SphereCrowd crowd;
  for (int i = 0; i < c.spheres; ++i) {
    const uint32_t slot = crowd.Join(static_cast<uint64_t>(i + 1), static_cast<uint64_t>(i), ColliderId{});
    SphereCrowd::Sphere& s = crowd.At(slot);
    s = SphereCrowd::Sphere{across(random), c.flat ? 2.3f : across(random), across(random), 0.3f,
                            static_cast<uint64_t>(i + 1), static_cast<uint64_t>(i), ColliderId{}, 0, i % 9 != 0, true,
                            true};
  }
  if (c.big_radius > 0.0f) crowd.At(3).radius = c.big_radius;
  std::vector<PairRecord> entering;
  crowd.FindTouches(entering);
  // Small boxes, a box as wide as the crowd (the water) and a flat one.
  std::vector<std::pair<btVector3, btVector3>> boxes;
  for (int b = 0; b < 40; ++b) {
    const btVector3 lo(across(random), across(random), across(random));
    boxes.push_back({lo, lo + btVector3(size(random), size(random), size(random))});
  }
  boxes.push_back({btVector3(-1, -1, -1), btVector3(c.side + 1, c.side + 1, c.side + 1)});
  boxes.push_back({btVector3(-50, 2.28f, -50), btVector3(50, 2.32f, 50)});
  for (const auto& [lo, hi] : boxes) {
    std::map<uint64_t, int> found;
    crowd.ForEachNear(lo, hi, [&](const SphereCrowd::Sphere& s) { ++found[s.serial]; });
    std::map<uint64_t, int> expected;
    for (uint32_t i = 0; i < crowd.SlotCount(); ++i) {
      const SphereCrowd::Sphere& s = crowd.At(i);
      const bool meets = s.x + s.radius >= lo.x() && s.x - s.radius <= hi.x() && s.y + s.radius >= lo.y() &&
                         s.y - s.radius <= hi.y() && s.z + s.radius >= lo.z() && s.z - s.radius <= hi.z();
      if (s.takes_part && meets) expected[s.serial] = 1;
    }
    EXPECT_EQ(found, expected) << c.label << ": box from " << lo.x() << "," << lo.y() << "," << lo.z();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, SphereCrowdTest,
    ::testing::Values(CrowdCase{"balls on the water, packed", 300, 6.0f, true, 0.0f, 11},
                      CrowdCase{"balls on the water, spread", 200, 20.0f, true, 0.0f, 12},
                      CrowdCase{"a cloud in the air", 250, 5.0f, false, 0.0f, 13},
                      CrowdCase{"one sphere far larger than the rest", 200, 8.0f, true, 3.0f, 14},
                      CrowdCase{"a few", 12, 1.5f, false, 0.0f, 15}),
    [](const ::testing::TestParamInfo<CrowdCase>& param) { return "Case" + std::to_string(param.index); });

}  // namespace
}  // namespace lagoon::physics_detail
