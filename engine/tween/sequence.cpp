// Sequences: placing tweens and callbacks on a timeline (the handle's Append, Join,
// Insert and callbacks), fixing the layout once it plays, and walking the timeline forward
// and back through loops, children and callbacks.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_impl.h"

namespace lagoon {

using tween_detail::ColdRecord;
using tween_detail::HotRecord;
using tween_detail::Kind;
using tween_detail::SequenceItem;
using tween_detail::kBefore;
using tween_detail::kNoRecord;
using tween_detail::NonNegative;
namespace flag = tween_detail;

// ---------------------------------------------------------------------------------------
// Layout and timeline

bool TweenSystem::Impl::Adopt(uint32_t seq, TweenId child_id) {
  const uint32_t child = child_id.Index();
  if (!Alive(child_id) || child == seq) return false;
  HotRecord& c = hot[child];
  if ((c.flags & flag::kOwned) != 0) return false;
  for (uint32_t p = Cold(seq).parent; p != kNoRecord; p = Cold(p).parent) {
    if (p == child) return false;  // would nest a sequence inside itself
  }
  c.flags |= flag::kOwned;
  Cold(child).parent = seq;
  return true;
}

void TweenSystem::Impl::Place(uint32_t seq, SequenceItem item) {
  std::vector<SequenceItem>& items = Cold(seq).items;
  const auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double start, const SequenceItem& other) { return start < other.start; });
  items.insert(at, std::move(item));
}

double TweenSystem::Impl::PlacementLength(uint32_t i) const {
  const HotRecord& h = hot[i];
  const double cycle = h.kind == Kind::Sequence ? SequenceDuration(i) : static_cast<double>(h.duration);
  const int64_t loops = Loops(h);
  return h.delay + cycle * static_cast<double>(loops < 0 ? 1 : loops);
}

double TweenSystem::Impl::SequenceDuration(uint32_t seq) const {
  if ((hot[seq].flags & flag::kLocked) != 0) return Cold(seq).duration;
  return SequenceEnd(seq);
}

double TweenSystem::Impl::SequenceEnd(uint32_t seq) const {
  const ColdRecord& c = Cold(seq);
  double end = c.interval_end;
  for (const SequenceItem& item : c.items) {
    double item_end = item.start;
    if (!item.is_callback && Alive(item.child)) item_end += PlacementLength(item.child.Index());
    end = std::max(end, item_end);
  }
  return end;
}

void TweenSystem::Impl::Lock(uint32_t seq) {
  if ((hot[seq].flags & flag::kLocked) != 0) return;
  ColdRecord& c = Cold(seq);
  double end = c.interval_end;
  for (SequenceItem& item : c.items) {
    if (!item.is_callback) {
      if (Alive(item.child)) {
        if (hot[item.child.Index()].kind == Kind::Sequence) Lock(item.child.Index());
        item.length = PlacementLength(item.child.Index());
      } else {
        item.length = 0.0;
      }
    }
    end = std::max(end, item.start + item.length);
  }
  c.duration = end;
  hot[seq].flags |= flag::kLocked;
}

// Walks the timeline of one cycle from its current position to `to`, updating children
// and running callbacks in timeline order. False once the sequence is dead.
bool TweenSystem::Impl::PassTo(uint32_t seq, TweenId id, double to, bool silent) {
  ColdRecord& c = Cold(seq);  // chunk storage: stable while callbacks run
  const double from = c.position;
  if (from == to) return true;
  c.position = to;
  // The timeline is locked, so `items` neither grows nor moves while it is walked.
  const size_t count = c.items.size();
  if (to > from) {
    for (size_t k = 0; k < count; ++k) {
      SequenceItem& item = c.items[k];
      if (item.start > to) break;
      if (item.is_callback) {
        if (silent || !(item.start > from) || !item.callback) continue;
        item.callback();
      } else {
        const double local = std::min(to - item.start, item.length);
        if (local == item.local) continue;
        const double before = item.local;
        item.local = local;
        SeekChild(item.child, item.length, before, local, silent);
      }
      if (!Alive(id)) return false;
    }
  } else {
    for (size_t k = count; k-- > 0;) {
      SequenceItem& item = c.items[k];
      if (item.is_callback) {
        if (silent || !(item.start < from) || item.start < to || !item.callback) continue;
        item.callback();
      } else {
        const double local = to < item.start ? kBefore : std::min(to - item.start, item.length);
        if (local == item.local) continue;
        const double before = item.local;
        item.local = local;
        SeekChild(item.child, item.length, before, local, silent);
      }
      if (!Alive(id)) return false;
    }
  }
  return true;
}

// Brings the sequence to `local` (its own time, delay included), walking every cycle in
// between. True when it stands at the end of its last cycle. A Restart cycle rewinds the
// timeline silently first; a Yoyo cycle walks it back from where the last one ended.
bool TweenSystem::Impl::SeekSequence(uint32_t seq, double local, bool silent) {
  Lock(seq);
  const TweenId id = hot.IdAt(seq);
  const double delay = hot[seq].delay;
  const int64_t loops = Loops(hot[seq]);
  const bool yoyo = hot[seq].loop_type == LoopType::Yoyo;
  ColdRecord& c = Cold(seq);
  const double length = c.duration;
  const auto forward = [yoyo](int64_t cycle) { return !yoyo || (cycle & 1) == 0; };
  const auto at = [&](int64_t cycle, double u) { return forward(cycle) ? u : length - u; };
  const auto next_cycle = [&]() {
    ++c.cycle;
    return yoyo || PassTo(seq, id, kBefore, true);
  };
  const auto previous_cycle = [&]() {
    --c.cycle;
    return yoyo || PassTo(seq, id, length, true);
  };

  hot[seq].flags |= flag::kBusy;
  bool at_end = false;
  bool alive = true;
  const bool started = (hot[seq].flags & flag::kCaptured) != 0;
  if (local < delay) {
    // Back before the start (a parent went backwards): undo every cycle.
    if (started) {
      while (alive && c.cycle > 0) alive = PassTo(seq, id, at(c.cycle, 0.0), silent) && previous_cycle();
      if (alive) alive = PassTo(seq, id, kBefore, silent);
    }
  } else {
    if (!started) {
      hot[seq].flags |= flag::kCaptured;
      c.cycle = 0;
      c.position = kBefore;
    }
    if (length <= 0.0) {
      // No time to spread over: every cycle happens at once (endless: one per step), each
      // one replaying the instant from before its start.
      const int64_t played = c.position == kBefore ? 0 : c.cycle + 1;
      const int64_t cycles = loops < 0 ? 1 : loops - played;
      for (int64_t k = 0; alive && k < cycles; ++k) {
        if (c.position != kBefore) {
          ++c.cycle;
          alive = PassTo(seq, id, kBefore, true);
        }
        if (alive) alive = PassTo(seq, id, 0.0, silent);
      }
      at_end = loops >= 0;
    } else {
      const double p = local - delay;
      int64_t target_cycle = 0;
      double target_u = 0.0;
      if (loops >= 0 && p >= static_cast<double>(loops) * length) {
        target_cycle = loops - 1;
        target_u = length;
        at_end = true;
      } else {
        const double whole = std::floor(p / length);
        target_cycle = static_cast<int64_t>(whole);
        target_u = std::clamp(p - whole * length, 0.0, length);
        // A cycle's end belongs to it; the next one begins only once time passes it.
        if (target_u == 0.0 && target_cycle > 0) {
          --target_cycle;
          target_u = length;
        }
      }
      const double current_u = c.position == kBefore ? -1.0 : (forward(c.cycle) ? c.position : length - c.position);
      if (target_cycle > c.cycle || (target_cycle == c.cycle && target_u > current_u)) {
        while (alive && c.cycle < target_cycle) alive = PassTo(seq, id, at(c.cycle, length), silent) && next_cycle();
        if (alive) alive = PassTo(seq, id, at(c.cycle, target_u), silent);
      } else if (target_cycle < c.cycle || target_u < current_u) {
        while (alive && c.cycle > target_cycle) alive = PassTo(seq, id, at(c.cycle, 0.0), silent) && previous_cycle();
        if (alive) alive = PassTo(seq, id, at(c.cycle, target_u), silent);
      }
    }
  }
  // A dead record stays unreleased until the outermost call returns, so this is safe.
  hot[seq].flags = static_cast<uint16_t>(hot[seq].flags & ~flag::kBusy);
  return alive && at_end;
}

void TweenSystem::Impl::FireChildComplete(uint32_t i) {
  if (!Cold(i).on_complete) return;
  hot[i].flags |= flag::kInCallback;
  Cold(i).on_complete();
  hot[i].flags = static_cast<uint16_t>(hot[i].flags & ~flag::kInCallback);
}

// Moves a child of a sequence from local time `before` to `local` (both in [0, length] or
// kBefore). A child whose target or link is gone just stops writing.
void TweenSystem::Impl::SeekChild(TweenId child, double length, double before, double local, bool silent) {
  if (!Alive(child)) return;
  const uint32_t i = child.Index();
  HotRecord& h = hot[i];
  if ((h.flags & flag::kLinked) != 0 && !Cold(i).link) return;
  const bool reaches_end = !silent && local >= length && before < length;
  if (h.kind == Kind::Sequence) {
    SeekSequence(i, local, silent);
    if (!Alive(child)) return;
    if ((hot[i].flags & flag::kCompleteRequested) != 0) {
      hot[i].flags = static_cast<uint16_t>(hot[i].flags & ~flag::kCompleteRequested);
      FinishSequence(i);
      return;
    }
    if (reaches_end) FireChildComplete(i);
    return;
  }
  GameObject* target = nullptr;
  if (tween_detail::NeedsTarget(h.kind)) {
    target = h.target.Get();
    if (target == nullptr) return;
  }
  if (local < h.delay) {
    if ((h.flags & flag::kCaptured) != 0) Apply(i, target, 0, 0.0f);
    return;
  }
  if ((h.flags & flag::kCaptured) == 0) Capture(i, target);
  ApplyAt(i, target, local - h.delay);
  if (reaches_end && Alive(child)) FireChildComplete(i);
}

void TweenSystem::Impl::StepSequence(uint32_t seq, float dt) {
  hot[seq].elapsed += dt;
  if ((hot[seq].flags & flag::kLinked) != 0 && !Cold(seq).link) {
    Kill(seq);
    return;
  }
  const TweenId id = hot.IdAt(seq);
  const bool at_end = SeekSequence(seq, hot[seq].elapsed, false);
  if (!Alive(id)) return;
  if ((hot[seq].flags & flag::kCompleteRequested) != 0) {
    hot[seq].flags = static_cast<uint16_t>(hot[seq].flags & ~flag::kCompleteRequested);
    FinishSequence(seq);
  } else if (at_end) {
    Complete(seq);
  }
}

// Plays the rest of the timeline at once (to the end of the current cycle when endless),
// then completes.
void TweenSystem::Impl::FinishSequence(uint32_t seq) {
  if ((hot[seq].flags & flag::kLinked) != 0 && !Cold(seq).link) {
    Kill(seq);
    return;
  }
  Lock(seq);
  const TweenId id = hot.IdAt(seq);
  const HotRecord& h = hot[seq];
  const ColdRecord& c = Cold(seq);
  const int64_t loops = Loops(h);
  const int64_t cycle = (h.flags & flag::kCaptured) != 0 ? c.cycle : 0;
  const double cycles = static_cast<double>(loops >= 0 ? loops : cycle + 1);
  SeekSequence(seq, h.delay + cycles * c.duration, false);
  if (!Alive(id)) return;
  hot[seq].flags = static_cast<uint16_t>(hot[seq].flags & ~flag::kCompleteRequested);
  Complete(seq);
}

// ---------------------------------------------------------------------------------------
// Placement through the handle

// A live sequence whose layout is still open; the check every placement starts from.
HotRecord* Tween::OpenSequence() const {
  HotRecord* h = Record();
  if (h == nullptr || h->kind != Kind::Sequence || (h->flags & flag::kLocked) != 0) return nullptr;
  return h;
}

Tween& Tween::Append(Tween tween) {
  if (OpenSequence() == nullptr || tween.system_ != system_) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const double start = impl.SequenceEnd(id_.Index());
  if (!impl.Adopt(id_.Index(), tween.id_)) return *this;
  impl.Cold(id_.Index()).last_start = start;
  SequenceItem item;
  item.start = start;
  item.child = tween.id_;
  impl.Place(id_.Index(), std::move(item));
  return *this;
}

Tween& Tween::Join(Tween tween) {
  if (OpenSequence() == nullptr) return *this;
  return Insert(static_cast<float>(system_->impl_->Cold(id_.Index()).last_start), tween);
}

Tween& Tween::Insert(float at_seconds, Tween tween) {
  if (OpenSequence() == nullptr || tween.system_ != system_) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  if (!impl.Adopt(id_.Index(), tween.id_)) return *this;
  SequenceItem item;
  item.start = NonNegative(at_seconds);
  item.child = tween.id_;
  impl.Cold(id_.Index()).last_start = item.start;
  impl.Place(id_.Index(), std::move(item));
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  if (OpenSequence() == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  impl.Cold(id_.Index()).interval_end = impl.SequenceEnd(id_.Index()) + NonNegative(seconds);
  return *this;
}

Tween& Tween::AppendCallback(Callback callback) {
  if (OpenSequence() == nullptr) return *this;
  return InsertCallback(static_cast<float>(system_->impl_->SequenceEnd(id_.Index())), std::move(callback));
}

Tween& Tween::InsertCallback(float at_seconds, Callback callback) {
  if (OpenSequence() == nullptr) return *this;
  SequenceItem item;
  item.start = NonNegative(at_seconds);
  item.is_callback = true;
  item.callback = std::move(callback);
  system_->impl_->Place(id_.Index(), std::move(item));
  return *this;
}

}  // namespace lagoon
