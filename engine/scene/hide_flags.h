// HideFlags: an object's flags for tools and memory (hidden from the editing tools, not
// editable, left out of saves, kept when unused). Code that walks every loaded object reads
// them to leave the engine's own bookkeeping objects alone.
#pragma once

#include <cstdint>

namespace lagoon {

enum class HideFlags : uint32_t {
  None = 0,
  HiddenFromTools = 1u << 0,
  NotEditable = 1u << 1,
  NotSavedWithEdits = 1u << 2,
  NotSavedInGame = 1u << 3,
  KeptWhenUnused = 1u << 4,
  NotSaved = NotSavedWithEdits | NotSavedInGame | KeptWhenUnused,
  // Out of sight and out of every save, yet still editable.
  HiddenAndNotSaved = HiddenFromTools | NotSaved,
};

// The only test on a set is equality, so combining is all a set needs.
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

}  // namespace lagoon
