// The sphere crowd's slots, its grid and the walk that finds its touching pairs.
#include "engine/physics/sphere_crowd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/touch_tests.h"

namespace lagoon::physics_detail {

namespace {

// Cells never narrower than this, so specks of spheres far apart do not run the coordinates
// into their limit, and a touch found by squares that underflow is still one cell away.
constexpr double kMinCell = 1e-3;
// The grid's cell is a little wider than the widest touch, for the float rounding of the test.
constexpr double kCellSlack = 1.001;

size_t MixKey(uint64_t key) {
  key ^= key >> 31;
  key *= 0xBF58476D1CE4E5B9ull;
  key ^= key >> 29;
  return static_cast<size_t>(key);
}

}  // namespace

// [Slots] ------------------------------------------------------------------------------

uint32_t SphereCrowd::Join(uint64_t serial, uint64_t owner, ColliderId id) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(spheres_.size());
    spheres_.emplace_back();
    before_start_.push_back(0);
    before_count_.push_back(0);
    after_start_.push_back(0);
    after_count_.push_back(0);
    seen_.push_back(0);
    cell_of_.push_back(0);
  }
  spheres_[slot] = Sphere{};
  spheres_[slot].serial = serial;
  spheres_[slot].owner = owner;
  spheres_[slot].id = id;
  return slot;
}

void SphereCrowd::Leave(uint32_t slot) {
  spheres_[slot] = Sphere{};
  before_count_[slot] = 0;  // the next holder's touches are not this one's
  free_.push_back(slot);
}

// [Grid] -------------------------------------------------------------------------------

int32_t SphereCrowd::CellOf(double v) const {
  double cell = std::floor(v * inv_cell_);
  if (!(cell >= -kCellLimit)) cell = -kCellLimit;  // also a coordinate that is not a number
  if (cell > kCellLimit) cell = kCellLimit;
  return static_cast<int32_t>(cell);
}

uint64_t SphereCrowd::KeyOf(int32_t x, int32_t y, int32_t z) {
  // Clamped coordinates and their neighbours fit 21 bits each once shifted up from zero.
  const auto bits = [](int32_t v) { return static_cast<uint64_t>(v + (1 << 20)); };
  return bits(x) << 42 | bits(y) << 21 | bits(z);
}

const SphereCrowd::Cell* SphereCrowd::FindCell(int32_t x, int32_t y, int32_t z) const {
  const uint64_t key = KeyOf(x, y, z);
  const size_t mask = table_.size() - 1;
  for (size_t i = MixKey(key) & mask;; i = (i + 1) & mask) {
    if (table_[i].key == key) return &table_[i];
    if (table_[i].key == kEmptyKey) return nullptr;
  }
}

bool SphereCrowd::Meets(const Sphere& s, const btVector3& lo, const btVector3& hi) {
  return s.x + s.radius >= lo.x() && s.x - s.radius <= hi.x() && s.y + s.radius >= lo.y() &&
         s.y - s.radius <= hi.y() && s.z + s.radius >= lo.z() && s.z - s.radius <= hi.z();
}

void SphereCrowd::BuildGrid() {
  members_.clear();
  float largest = 0.0f;
  for (uint32_t slot = 0; slot < spheres_.size(); ++slot) {
    if (!spheres_[slot].takes_part) continue;
    members_.push_back(slot);
    largest = std::max(largest, spheres_[slot].radius);
  }
  reach_ = largest;
  inv_cell_ = 1.0 / std::max(2.0 * largest * kCellSlack, kMinCell);

  size_t capacity = 16;
  while (capacity < 2 * members_.size()) capacity *= 2;
  table_.assign(capacity, Cell{});
  used_.clear();
  lowest_ = {kCellLimit, kCellLimit, kCellLimit};
  highest_ = {-kCellLimit, -kCellLimit, -kCellLimit};
  const size_t mask = capacity - 1;
  for (uint32_t slot : members_) {
    const Sphere& s = spheres_[slot];
    const int32_t x = CellOf(s.x);
    const int32_t y = CellOf(s.y);
    const int32_t z = CellOf(s.z);
    const uint64_t key = KeyOf(x, y, z);
    size_t i = MixKey(key) & mask;
    while (table_[i].key != key && table_[i].key != kEmptyKey) i = (i + 1) & mask;
    if (table_[i].key == kEmptyKey) {
      table_[i] = Cell{key, x, y, z, 0, 0};
      used_.push_back(static_cast<uint32_t>(i));
      lowest_ = {std::min(lowest_[0], x), std::min(lowest_[1], y), std::min(lowest_[2], z)};
      highest_ = {std::max(highest_[0], x), std::max(highest_[1], y), std::max(highest_[2], z)};
    }
    ++table_[i].count;
    cell_of_[slot] = static_cast<uint32_t>(i);
  }
  uint32_t start = 0;
  for (uint32_t i : used_) {
    table_[i].start = start;
    start += table_[i].count;
    table_[i].count = 0;  // counted again as the cell fills
  }
  order_.resize(members_.size());
  places_.resize(members_.size());
  metas_.resize(members_.size());
  for (uint32_t slot : members_) {
    Cell& cell = table_[cell_of_[slot]];
    const uint32_t k = cell.start + cell.count++;
    const Sphere& s = spheres_[slot];
    order_[k] = slot;
    places_[k] = Place{s.x, s.y, s.z, s.radius};
    metas_[k] = Meta{s.serial, s.owner, s.id, slot,
                     static_cast<uint8_t>((s.is_trigger ? kTrigger : 0) | (s.on_body ? kOnBody : 0))};
  }
}

// [Touches] ----------------------------------------------------------------------------

bool SphereCrowd::TouchedBefore(uint32_t slot, uint64_t serial) const {
  for (uint32_t p = before_start_[slot]; p < before_start_[slot] + before_count_[slot]; ++p) {
    if (before_[p].serial == serial) return true;
  }
  return false;
}

void SphereCrowd::TestRange(uint32_t k, uint32_t start, uint32_t end, std::vector<PairRecord>& entering) {
  const Place a = places_[k];
  const Meta& am = metas_[k];
  const btVector3 centre(a.x, a.y, a.z);
  for (uint32_t m = start; m < end; ++m) {
    const Place& b = places_[m];
    if (!SpheresTouch(centre, a.radius, btVector3(b.x, b.y, b.z), b.radius)) continue;
    const Meta& bm = metas_[m];
    if (bm.owner == am.owner || ((am.flags | bm.flags) & kTrigger) == 0 || ((am.flags | bm.flags) & kOnBody) == 0) {
      continue;
    }
    after_.push_back(Partner{bm.serial, bm.slot});
    // Kept last time under whichever side found it then: a sphere that changed cells may
    // have turned the pair round.
    if (seen_[bm.slot] == visit_ || TouchedBefore(bm.slot, am.serial)) continue;
    entering.push_back(am.serial < bm.serial ? PairRecord{am.serial, bm.serial, am.id, bm.id}
                                             : PairRecord{bm.serial, am.serial, bm.id, am.id});
  }
}

void SphereCrowd::FindTouches(std::vector<PairRecord>& entering) {
  BuildGrid();
  after_.clear();
  std::fill(after_count_.begin(), after_count_.end(), 0u);
  // The neighbours after a cell, so that each pair of cells is walked once.
  static constexpr int kAfter[13][3] = {{1, -1, -1}, {1, -1, 0}, {1, -1, 1}, {1, 0, -1}, {1, 0, 0},
                                        {1, 0, 1},   {1, 1, -1}, {1, 1, 0},  {1, 1, 1},  {0, 1, -1},
                                        {0, 1, 0},   {0, 1, 1},  {0, 0, 1}};
  struct Range {
    uint32_t start;
    uint32_t end;
  };
  for (uint32_t index : used_) {
    const Cell& cell = table_[index];
    Range near[13];
    int near_count = 0;
    for (const auto& step : kAfter) {
      // Past the crowd's extent on an axis no cell is looked for: a crowd on the water is one
      // layer of cells high.
      const int32_t x = cell.x + step[0];
      const int32_t y = cell.y + step[1];
      const int32_t z = cell.z + step[2];
      if (x > highest_[0] || y < lowest_[1] || y > highest_[1] || z < lowest_[2] || z > highest_[2]) continue;
      if (const Cell* other = FindCell(x, y, z)) {
        near[near_count++] = Range{other->start, other->start + other->count};
      }
    }
    const uint32_t end = cell.start + cell.count;
    for (uint32_t k = cell.start; k < end; ++k) {
      const uint32_t self = metas_[k].slot;
      // Its touches of the last call, marked where the walk below looks.
      ++visit_;
      for (uint32_t p = before_start_[self]; p < before_start_[self] + before_count_[self]; ++p) {
        const Partner& partner = before_[p];
        if (spheres_[partner.slot].serial == partner.serial) seen_[partner.slot] = visit_;
      }
      after_start_[self] = static_cast<uint32_t>(after_.size());
      TestRange(k, k + 1, end, entering);
      for (int r = 0; r < near_count; ++r) TestRange(k, near[r].start, near[r].end, entering);
      after_count_[self] = static_cast<uint32_t>(after_.size()) - after_start_[self];
    }
  }
  before_.swap(after_);
  before_start_.swap(after_start_);
  before_count_.swap(after_count_);
}

}  // namespace lagoon::physics_detail
