// The pooled records behind tween handles. Internal to the tween system: the per-frame
// fields of every tween sit together in one contiguous slot pool; callbacks, rotation data
// and sequence timelines live in fixed-size chunks so their addresses never move while a
// callback stored in them is running.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/inplace_function.h"
#include "engine/base/slot_pool.h"
#include "engine/base/vec.h"
#include "engine/scene/handle.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_system.h"

namespace lagoon::tween_detail {

enum class Kind : uint8_t {
  Move, MoveAxis, LocalMove, Rotate, LocalRotate, Scale, Jump, AnchorPos, Float, Sequence,
};

inline bool NeedsTarget(Kind kind) { return kind != Kind::Float && kind != Kind::Sequence; }

// Whether a record is alive is its slot's business (SlotPool::Holds); these are the rest.
enum Flag : uint16_t {
  kPaused = 1 << 0,
  kCaptured = 1 << 1,           // start value read (tweens) or timeline begun (sequences)
  kOwned = 1 << 2,              // placed in a sequence, which drives it
  kLinked = 1 << 3,             // has a link object to watch
  kLocked = 1 << 4,             // sequence layout fixed: it has started
  kBusy = 1 << 5,               // sequence timeline is being walked right now
  kInCallback = 1 << 6,         // its OnComplete is running
  kCompleteRequested = 1 << 7,  // Kill(true) arrived while busy
};

constexpr uint32_t kNoRecord = TweenId::kNoIndex;
// A sequence position (or a child's local time) before anything has been reached.
constexpr double kBefore = -1.0;

// Read every frame for every running tween: keep it small.
struct HotRecord {
  Handle<GameObject> target;
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  double elapsed = 0.0;  // top-level play time, delay included
  float delay = 0.0f;
  float duration = 0.0f;
  float inverse_duration = 0.0f;
  int32_t loops = 1;     // -1: endless
  uint16_t flags = 0;
  Kind kind = Kind::Move;
  uint8_t axis = 0;      // MoveAxis: 0 x, 1 y, 2 z
  RotateMode rotate_mode = RotateMode::Shortest;
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::OutQuad;
};

struct SequenceItem {
  double start = 0.0;
  double length = 0.0;     // child placement (delay + cycles), fixed when the sequence locks
  double local = kBefore;  // the child's last applied local time
  TweenId child{};         // the placed tween; unused for a callback
  bool is_callback = false;
  Callback callback;
};

struct ColdRecord {
  Callback on_complete;
  FloatSetter setter;
  Handle<GameObject> link;
  Handle<RectTransform> rect;     // AnchorPos
  Quat rotation_from{1.0f, 0.0f, 0.0f, 0.0f};
  Quat rotation_to{1.0f, 0.0f, 0.0f, 0.0f};
  float power = 0.0f;
  int jumps = 1;
  uint32_t parent = kNoRecord;    // owning sequence
  // Sequences.
  std::vector<SequenceItem> items;  // sorted by start; ties keep insertion order
  double interval_end = 0.0;
  double last_start = 0.0;
  double duration = 0.0;            // one cycle, fixed when locked
  int64_t cycle = 0;
  double position = kBefore;        // timeline position within the current cycle
};

constexpr uint32_t kChunkShift = 8;
constexpr uint32_t kChunkSize = 1u << kChunkShift;
constexpr uint32_t kChunkMask = kChunkSize - 1;

struct ColdChunk {
  std::array<ColdRecord, kChunkSize> records;
};

}  // namespace lagoon::tween_detail
