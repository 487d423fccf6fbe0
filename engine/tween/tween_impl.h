// The tween system's insides, shared by its source files: the record pool, the list of
// tweens in creation order, and the operations that step tweens and sequences. Records are
// recycled through the slot pool's free list, so a steady game allocates nothing here.
// While user code can run (Update, completing kills) records are only retired, never
// recycled: a killed record waits until the outermost call returns, so a callback never
// runs from freed storage and a stale index never aliases a new tween.
//
// Where each part lives: the front (making tweens, KillTarget) tween_system.cpp; the handle
// tween_handle.cpp; [Pool] tween_pool.cpp; [Tweens] tween_values.cpp (what each kind reads
// and writes) and tween_step.cpp (delays, loops, completion, the frame loop); [Sequences]
// sequence.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/slot_pool.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

namespace tween_detail {

inline double NonNegative(float seconds) { return seconds > 0.0f ? seconds : 0.0; }

// Ease::Default stands for the system's default at the time it is set.
inline Ease ResolveEase(Ease ease, Ease default_ease) {
  if (ease != Ease::Default) return ease;
  return default_ease == Ease::Default ? Ease::OutQuad : default_ease;
}

}  // namespace tween_detail

struct TweenSystem::Impl {
  using HotRecord = tween_detail::HotRecord;
  using ColdRecord = tween_detail::ColdRecord;
  using SequenceItem = tween_detail::SequenceItem;
  using Kind = tween_detail::Kind;

  SlotPool<HotRecord, TweenTag> hot;
  std::vector<std::unique_ptr<tween_detail::ColdChunk>> cold_chunks;  // parallel to `hot`
  std::vector<TweenId> active;          // creation order; dead entries dropped lazily
  std::vector<uint32_t> graveyard;      // killed while user code could run
  std::vector<std::vector<SequenceItem>> spare_items;  // timelines keep their capacity
  int depth = 0;                        // > 0 while user callbacks may run

  ColdRecord& Cold(uint32_t i) {
    return cold_chunks[i >> tween_detail::kChunkShift]->records[i & tween_detail::kChunkMask];
  }
  const ColdRecord& Cold(uint32_t i) const {
    return cold_chunks[i >> tween_detail::kChunkShift]->records[i & tween_detail::kChunkMask];
  }
  bool Alive(TweenId id) const { return hot.Holds(id); }
  // Placed in a sequence, which drives it: not stepped, counted or killed by target on its own.
  bool Owned(uint32_t i) const { return (hot[i].flags & tween_detail::kOwned) != 0; }

  // Endless loops inside a sequence play once: the timeline needs an end.
  static int64_t Loops(const HotRecord& h) {
    if (h.loops >= 0) return h.loops;
    return (h.flags & tween_detail::kOwned) != 0 ? 1 : -1;
  }

  // [Pool]
  TweenId Allocate(Kind kind, Ease ease);
  void Kill(uint32_t i);
  void Release(uint32_t i);
  void Flush();
  void CompactActive();

  // [Tweens]
  void Capture(uint32_t i, GameObject* target);
  void Apply(uint32_t i, GameObject* target, int64_t cycle, float fraction);
  void ApplyAt(uint32_t i, GameObject* target, double active_time);
  bool TargetAlive(uint32_t i, GameObject*& target);
  void StepTween(uint32_t i, float dt);
  void Complete(uint32_t i);
  void CompleteNow(uint32_t i);

  // [Sequences]
  bool Adopt(uint32_t seq, TweenId child);
  void Place(uint32_t seq, SequenceItem item);
  double PlacementLength(uint32_t i) const;
  double SequenceDuration(uint32_t seq) const;
  double SequenceEnd(uint32_t seq) const;
  void Lock(uint32_t seq);
  bool PassTo(uint32_t seq, TweenId id, double to, bool silent);
  bool SeekSequence(uint32_t seq, double local, bool silent);
  void SeekChild(TweenId child, double length, double before, double local, bool silent);
  void FireChildComplete(uint32_t i);
  void StepSequence(uint32_t seq, float dt);
  void FinishSequence(uint32_t seq);

  // [Frame]
  void Update(float dt);
};

}  // namespace lagoon
