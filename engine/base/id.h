// Id<Tag>: the one shape of id every pool hands out, a slot index and that slot's
// generation. All zero is none, so a default id names nothing. Each kind of thing has its
// own Tag, so an id of one kind never converts to another's; the pool that made an id
// checks its generation on every lookup, so an id kept past its entry reads as none.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

namespace lagoon {

template <class Tag>
class Id {
 public:
  static constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();  // Index() of none

  constexpr Id() = default;
  // Slot `index` in its `generation`; index kNoIndex gives none.
  constexpr Id(uint32_t index, uint32_t generation) : index1_(index + 1), generation_(generation) {}

  constexpr uint32_t Index() const { return index1_ - 1; }
  constexpr uint32_t Generation() const { return generation_; }
  constexpr bool IsNone() const { return index1_ == 0; }
  constexpr explicit operator bool() const { return index1_ != 0; }
  // Generation and index in one number, for keys and hashing.
  constexpr uint64_t Key() const { return (uint64_t{generation_} << 32) | Index(); }

  friend constexpr bool operator==(Id, Id) = default;
  friend constexpr auto operator<=>(Id, Id) = default;

 private:
  uint32_t index1_ = 0;  // index + 1, so that zero is none
  uint32_t generation_ = 0;
};

}  // namespace lagoon

namespace std {
template <class Tag>
struct hash<lagoon::Id<Tag>> {
  size_t operator()(lagoon::Id<Tag> id) const { return hash<uint64_t>{}(id.Key()); }
};
}  // namespace std
