// HideFlags: an object's flags for tools and memory (hidden from the editors, not editable,
// not saved, kept when unused). Code that walks every loaded object reads them to leave the
// engine's own bookkeeping objects alone.
#pragma once

#include <cstdint>

namespace lagoon {

enum class HideFlags : uint32_t {
  None = 0,
  HideInHierarchy = 1u << 0,
  HideInInspector = 1u << 1,
  DontSaveInEditor = 1u << 2,
  NotEditable = 1u << 3,
  DontSaveInBuild = 1u << 4,
  DontUnloadUnusedAsset = 1u << 5,
  DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset,
  // Out of sight and out of every save, yet still editable.
  HideAndDontSave = HideInHierarchy | HideInInspector | DontSave,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

}  // namespace lagoon
