// SphereCrowd: every sphere collider's hot fields in one dense array, and the pairs among them
// found by a uniform grid of our own instead of Bullet's pair cache. Balls and fish are spheres,
// and a crowd of them touching one another is what a busy water is made of: a pair here costs
// a few floats in a contiguous array, and whether it touched in the step before is asked of a
// short list kept for the sphere the walk found it from, which the walk has at hand.
//
// Each sphere keeps its slot from joining to leaving. A step puts every sphere taking part into
// the grid cell of its centre; cells are as wide as the largest sphere, so two that touch are at
// most one cell apart on each axis.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/pair_record.h"
#include "engine/physics/physics_id.h"

namespace lagoon::physics_detail {

class SphereCrowd {
 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  // What a sphere is this step, as the pair rules and ray casts read it.
  struct Sphere {
    float x = 0.0f;  // centre
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    uint64_t serial = 0;  // order of joining; 0: a free slot
    uint64_t owner = 0;   // the object's key: its own spheres never pair
    ColliderId id;
    uint32_t layer_bit = 0;
    bool takes_part = false;
    bool is_trigger = false;
    bool on_body = false;
  };

  // A slot for the sphere with `serial` (at least 1), taking no part until it is written.
  uint32_t Join(uint64_t serial, uint64_t owner, ColliderId id);
  void Leave(uint32_t slot);
  Sphere& At(uint32_t slot) { return spheres_[slot]; }
  const Sphere& At(uint32_t slot) const { return spheres_[slot]; }
  size_t SlotCount() const { return spheres_.size(); }

  // Puts this step's spheres in the grid, then finds every pair touching with a trigger and a
  // body among it (and two owners), and appends to `entering`, first-joined side first, those
  // that did not touch in the last call. Each pair is found once.
  void FindTouches(std::vector<PairRecord>& entering);

  // Calls `visit(sphere)` for each sphere of the last FindTouches whose bounds meet the box
  // [lo, hi], each once.
  template <class Visit>
  void ForEachNear(const btVector3& lo, const btVector3& hi, Visit visit) const;

 private:
  struct Cell {
    uint64_t key = kEmptyKey;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    uint32_t start = 0;  // into order_
    uint32_t count = 0;
  };
  // A touch of the last call, kept under the sphere it was found from; the serial tells a
  // slot taken over since from the sphere that touched.
  struct Partner {
    uint64_t serial = 0;
    uint32_t slot = 0;
  };

  // The grid's own copy of each sphere, cell by cell: where it is, read for every candidate,
  // and the rest, read for those that touch.
  struct Place {
    float x, y, z, radius;
  };
  struct Meta {
    uint64_t serial;
    uint64_t owner;
    ColliderId id;
    uint32_t slot;
    uint8_t flags;
  };
  static constexpr uint8_t kTrigger = 1;
  static constexpr uint8_t kOnBody = 2;

  static constexpr uint64_t kEmptyKey = UINT64_MAX;
  static constexpr int32_t kCellLimit = (1 << 20) - 2;  // coordinates are clamped to this

  void BuildGrid();
  int32_t CellOf(double v) const;
  static uint64_t KeyOf(int32_t x, int32_t y, int32_t z);
  const Cell* FindCell(int32_t x, int32_t y, int32_t z) const;
  static bool Meets(const Sphere& s, const btVector3& lo, const btVector3& hi);
  // The spheres at grid places [start, end) against the one at `k`.
  void TestRange(uint32_t k, uint32_t start, uint32_t end, std::vector<PairRecord>& entering);
  bool TouchedBefore(uint32_t slot, uint64_t serial) const;  // in the last call, kept under `slot`

  std::vector<Sphere> spheres_;
  std::vector<uint32_t> free_;

  // The grid of the last FindTouches.
  double inv_cell_ = 1.0;
  float reach_ = 0.0f;                // the largest radius in the grid
  std::vector<Cell> table_;           // open table of cells, a power of two long
  std::vector<uint32_t> used_;        // the cells in use, as table indices
  std::array<int32_t, 3> lowest_{};   // the cells' extent, per axis
  std::array<int32_t, 3> highest_{};
  std::vector<uint32_t> cell_of_;     // per slot in the grid: its cell
  std::vector<uint32_t> order_;       // slots in the grid, cell by cell
  std::vector<Place> places_;         // beside order_
  std::vector<Meta> metas_;           // beside order_
  std::vector<uint32_t> members_;     // slots taking part, in slot order

  // Touches of the last call (before) and of this one (after), per slot.
  std::vector<Partner> before_;
  std::vector<uint32_t> before_start_;
  std::vector<uint32_t> before_count_;
  std::vector<Partner> after_;
  std::vector<uint32_t> after_start_;
  std::vector<uint32_t> after_count_;
  std::vector<uint64_t> seen_;  // per slot: the visit that found it touching before
  uint64_t visit_ = 0;
};

template <class Visit>
void SphereCrowd::ForEachNear(const btVector3& lo, const btVector3& hi, Visit visit) const {
  if (order_.empty()) return;
  for (int axis = 0; axis < 3; ++axis) {
    if (lo[axis] != lo[axis] || hi[axis] != hi[axis]) return;  // no bounds, nothing near
  }
  // A centre within the largest radius of the box may reach it.
  int32_t from[3];
  int32_t to[3];
  double cells = 1.0;
  for (int axis = 0; axis < 3; ++axis) {
    from[axis] = CellOf(static_cast<double>(lo[axis]) - reach_);
    to[axis] = CellOf(static_cast<double>(hi[axis]) + reach_);
    cells *= static_cast<double>(to[axis]) - from[axis] + 1.0;
  }
  if (cells > static_cast<double>(used_.size())) {
    // A box as wide as the crowd (the water): every sphere, in slot order.
    for (uint32_t slot : members_) {
      if (Meets(spheres_[slot], lo, hi)) visit(spheres_[slot]);
    }
    return;
  }
  for (int32_t x = from[0]; x <= to[0]; ++x) {
    for (int32_t y = from[1]; y <= to[1]; ++y) {
      for (int32_t z = from[2]; z <= to[2]; ++z) {
        const Cell* cell = FindCell(x, y, z);
        if (cell == nullptr) continue;
        for (uint32_t k = cell->start; k < cell->start + cell->count; ++k) {
          if (Meets(spheres_[order_[k]], lo, hi)) visit(spheres_[order_[k]]);
        }
      }
    }
  }
}

}  // namespace lagoon::physics_detail
