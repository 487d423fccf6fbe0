// The tween pool and its per-frame stepping. Records are recycled through a free list with
// generations, so a steady game allocates nothing here. While user code can run (Update,
// completing kills) records are never recycled: a killed record waits until the outermost
// call returns, so a callback never runs from freed storage and a stale index never aliases
// a new tween.
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_record.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

using tween_detail::ActiveEntry;
using tween_detail::ColdChunk;
using tween_detail::ColdRecord;
using tween_detail::HotRecord;
using tween_detail::Kind;
using tween_detail::SequenceItem;
using tween_detail::kBefore;
using tween_detail::kNoRecord;
namespace flag = tween_detail;

namespace {

template <class T>
T Lerp(T a, T b, float e) {
  // Exact at the ends: the last frame writes the end value itself, not a rounded sum.
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

// The rotation `q` applied `k` times (k may be fractional), taking the short way.
Quat QuatPower(Quat q, float k) {
  if (q.w < 0.0f) q = -q;
  const float half_angle = std::acos(std::clamp(q.w, -1.0f, 1.0f));
  const float s = std::sin(half_angle);
  if (s < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(2.0f * half_angle * k, Vec3(q.x, q.y, q.z) / s);
}

double NonNegative(float seconds) { return seconds > 0.0f ? seconds : 0.0; }

}  // namespace

struct TweenSystem::Impl {
  std::vector<HotRecord> hot;
  std::vector<std::unique_ptr<ColdChunk>> cold_chunks;
  std::vector<uint32_t> free_slots;
  std::vector<ActiveEntry> active;      // creation order; dead entries dropped lazily
  std::vector<uint32_t> graveyard;      // killed while user code could run
  std::vector<std::vector<SequenceItem>> spare_items;  // timelines keep their capacity
  int depth = 0;                        // > 0 while user callbacks may run

  ColdRecord& Cold(uint32_t i) {
    return cold_chunks[i >> tween_detail::kChunkShift]->records[i & tween_detail::kChunkMask];
  }
  const ColdRecord& Cold(uint32_t i) const {
    return cold_chunks[i >> tween_detail::kChunkShift]->records[i & tween_detail::kChunkMask];
  }
  bool Alive(uint32_t i, uint32_t generation) const {
    return i < hot.size() && hot[i].generation == generation && (hot[i].flags & flag::kAlive) != 0;
  }
  HotRecord* Find(uint32_t i, uint32_t generation) { return Alive(i, generation) ? &hot[i] : nullptr; }

  // Endless loops inside a sequence play once: the timeline needs an end.
  static int64_t Loops(const HotRecord& h) {
    if (h.loops >= 0) return h.loops;
    return (h.flags & flag::kOwned) != 0 ? 1 : -1;
  }

  // [Pool]
  uint32_t Allocate(Kind kind, Ease ease);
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
  bool Adopt(uint32_t seq, uint32_t child, uint32_t child_generation);
  void Place(uint32_t seq, SequenceItem item);
  double PlacementLength(uint32_t i) const;
  double SequenceDuration(uint32_t seq) const;
  double SequenceEnd(uint32_t seq) const;
  void Lock(uint32_t seq);
  bool PassTo(uint32_t seq, uint32_t generation, double to, bool silent);
  bool SeekSequence(uint32_t seq, double local, bool silent);
  void SeekChild(uint32_t i, uint32_t generation, double length, double before, double local, bool silent);
  void FireChildComplete(uint32_t i);
  void StepSequence(uint32_t seq, float dt);
  void FinishSequence(uint32_t seq);

  void Update(float dt);
};

// ---------------------------------------------------------------------------------------
// Pool

uint32_t TweenSystem::Impl::Allocate(Kind kind, Ease ease) {
  uint32_t i = 0;
  if (!free_slots.empty()) {
    i = free_slots.back();
    free_slots.pop_back();
  } else {
    i = static_cast<uint32_t>(hot.size());
    hot.emplace_back();
    if ((i & tween_detail::kChunkMask) == 0) cold_chunks.push_back(std::make_unique<ColdChunk>());
  }
  HotRecord& h = hot[i];
  const uint32_t generation = h.generation;
  h = HotRecord{};
  h.generation = generation;
  h.kind = kind;
  h.ease = ease;
  h.flags = flag::kAlive;
  if (active.size() == active.capacity() && depth == 0) CompactActive();
  active.push_back({i, generation});
  return i;
}

void TweenSystem::Impl::Kill(uint32_t i) {
  HotRecord& h = hot[i];
  if ((h.flags & flag::kAlive) == 0) return;
  h.flags = static_cast<uint16_t>(h.flags & ~flag::kAlive);
  ++h.generation;  // every handle and active entry now reads as dead
  if (h.kind == Kind::Sequence) {
    for (const SequenceItem& item : Cold(i).items) {
      if (!item.is_callback && Alive(item.index, item.generation)) Kill(item.index);
    }
  }
  if (depth > 0) {
    graveyard.push_back(i);
  } else {
    Release(i);
  }
}

void TweenSystem::Impl::Release(uint32_t i) {
  ColdRecord& c = Cold(i);
  c.on_complete.Reset();
  c.setter.Reset();
  c.link = {};
  c.rect = nullptr;
  c.parent = kNoRecord;
  if (c.items.capacity() > 0) {
    c.items.clear();
    spare_items.push_back(std::move(c.items));
    c.items.clear();
  }
  HotRecord& h = hot[i];
  h.flags = 0;
  h.target = {};
  free_slots.push_back(i);
}

void TweenSystem::Impl::Flush() {
  if (depth > 0) return;
  // Release never adds to the graveyard, so this terminates.
  for (size_t k = 0; k < graveyard.size(); ++k) Release(graveyard[k]);
  graveyard.clear();
}

void TweenSystem::Impl::CompactActive() {
  size_t keep = 0;
  for (const ActiveEntry& e : active) {
    const HotRecord& h = hot[e.index];
    if (h.generation == e.generation && (h.flags & flag::kOwned) == 0) active[keep++] = e;
  }
  active.resize(keep);
}

// ---------------------------------------------------------------------------------------
// Tweens

void TweenSystem::Impl::Capture(uint32_t i, GameObject* target) {
  HotRecord& h = hot[i];
  switch (h.kind) {
    case Kind::Move:
    case Kind::Jump: h.from = target->Position(); break;
    case Kind::MoveAxis: h.from.x = target->Position()[h.axis]; break;
    case Kind::LocalMove: h.from = target->LocalPosition(); break;
    case Kind::Scale: h.from = target->LocalScale(); break;
    case Kind::Rotate:
      if (h.rotate_mode == RotateMode::FullTurn) {
        h.from = target->Euler();
      } else {
        Cold(i).rotation_from = target->Rotation();
      }
      break;
    case Kind::LocalRotate:
      if (h.rotate_mode == RotateMode::FullTurn) {
        h.from = target->LocalEuler();
      } else {
        Cold(i).rotation_from = target->LocalRotation();
      }
      break;
    case Kind::AnchorPos: h.from = Vec3(Cold(i).rect->AnchoredPosition(), 0.0f); break;
    case Kind::Float:
    case Kind::Sequence: break;
  }
  h.flags |= flag::kCaptured;
}

void TweenSystem::Impl::Apply(uint32_t i, GameObject* target, int64_t cycle, float fraction) {
  const HotRecord& h = hot[i];
  // A yoyo's backward cycle is the forward one with time reversed, easing included.
  const bool backward = h.loop_type == LoopType::Yoyo && (cycle & 1) != 0;
  const float linear = backward ? 1.0f - fraction : fraction;
  const float eased = Evaluate(h.ease, linear);
  Vec3 from = h.from;
  Vec3 to = h.to;
  const float repeats = h.loop_type == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
  const bool by_quaternion =
      (h.kind == Kind::Rotate || h.kind == Kind::LocalRotate) && h.rotate_mode == RotateMode::Shortest;
  if (repeats != 0.0f && !by_quaternion) {
    const Vec3 step = (to - from) * repeats;
    from += step;
    to += step;
  }
  switch (h.kind) {
    case Kind::Move: target->SetPosition(Lerp(from, to, eased)); break;
    case Kind::MoveAxis: {
      Vec3 p = target->Position();
      p[h.axis] = Lerp(from.x, to.x, eased);
      target->SetPosition(p);
      break;
    }
    case Kind::LocalMove: target->SetLocalPosition(Lerp(from, to, eased)); break;
    case Kind::Scale: target->SetLocalScale(Lerp(from, to, eased)); break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
      const bool local = h.kind == Kind::LocalRotate;
      if (!by_quaternion) {
        const Vec3 euler = Lerp(from, to, eased);
        if (local) {
          target->SetLocalEuler(euler);
        } else {
          target->SetEuler(euler);
        }
        break;
      }
      const ColdRecord& c = Cold(i);
      Quat a = c.rotation_from;
      Quat b = c.rotation_to;
      if (repeats != 0.0f) {
        const Quat turn = b * glm::inverse(a);
        a = QuatPower(turn, repeats) * c.rotation_from;
        b = QuatPower(turn, repeats + 1.0f) * c.rotation_from;
      }
      const Quat q = eased == 1.0f ? b : (eased == 0.0f ? a : glm::slerp(a, b, eased));
      if (local) {
        target->SetLocalRotation(q);
      } else {
        target->SetRotation(q);
      }
      break;
    }
    case Kind::Jump: {
      const ColdRecord& c = Cold(i);
      Vec3 p = Lerp(from, to, eased);
      // Arcs split the time evenly; each is a parabola that peaks at `power` halfway.
      const float arcs = linear * static_cast<float>(c.jumps);
      const float arc = std::min(std::floor(arcs), static_cast<float>(c.jumps - 1));
      const float u = arcs - arc;
      p.y += c.power * 4.0f * u * (1.0f - u);
      target->SetPosition(p);
      break;
    }
    case Kind::AnchorPos: {
      const Vec3 p = Lerp(from, to, eased);
      Cold(i).rect->SetAnchoredPosition(Vec2(p.x, p.y));
      break;
    }
    case Kind::Float: {
      const float value = Lerp(from.x, to.x, eased);
      Cold(i).setter(value);
      break;
    }
    case Kind::Sequence: break;
  }
}

// Writes the value at `active_time` past the delay, loops included (clamped to the last).
void TweenSystem::Impl::ApplyAt(uint32_t i, GameObject* target, double active_time) {
  const HotRecord& h = hot[i];
  const int64_t loops = Loops(h);
  if (h.duration <= 0.0f) {
    Apply(i, target, loops < 0 ? 0 : loops - 1, 1.0f);
    return;
  }
  if (loops >= 0 && active_time >= static_cast<double>(loops) * h.duration) {
    Apply(i, target, loops - 1, 1.0f);
    return;
  }
  const double cycles = active_time / h.duration;
  const double whole = std::floor(cycles);
  Apply(i, target, static_cast<int64_t>(whole), static_cast<float>(cycles - whole));
}

// Finds the tween's target; kills the tween (and answers false) when it or its link is gone.
bool TweenSystem::Impl::TargetAlive(uint32_t i, GameObject*& target) {
  HotRecord& h = hot[i];
  if (tween_detail::NeedsTarget(h.kind)) {
    target = h.target.Get();
    if (target == nullptr) {
      Kill(i);
      return false;
    }
  }
  if ((h.flags & flag::kLinked) != 0 && !Cold(i).link) {
    Kill(i);
    return false;
  }
  return true;
}

void TweenSystem::Impl::StepTween(uint32_t i, float dt) {
  HotRecord& h = hot[i];
  // Checked during the delay too: a tween must not outlive its target by its delay.
  GameObject* target = nullptr;
  if (!TargetAlive(i, target)) return;
  h.elapsed += dt;
  const double active_time = h.elapsed - h.delay;
  if (active_time < 0.0) return;
  if ((h.flags & flag::kCaptured) == 0) Capture(i, target);
  const uint32_t generation = h.generation;
  // Apply may run a float setter, which may create tweens: `h` is not used past there.
  if (h.loops == 1) {
    // The common case, kept free of divisions and floors.
    if (active_time < h.duration) {
      Apply(i, target, 0, static_cast<float>(active_time) * h.inverse_duration);
      return;
    }
    Apply(i, target, 0, 1.0f);
  } else {
    const bool done =
        h.loops >= 0 && (h.duration <= 0.0f || active_time >= static_cast<double>(h.loops) * h.duration);
    ApplyAt(i, target, active_time);
    if (!done) return;
  }
  if (Alive(i, generation)) Complete(i);
}

// The end value is already written: the record dies, then its callback runs.
void TweenSystem::Impl::Complete(uint32_t i) {
  Callback on_complete = std::move(Cold(i).on_complete);
  Kill(i);
  if (on_complete) on_complete();
}

void TweenSystem::Impl::CompleteNow(uint32_t i) {
  HotRecord& h = hot[i];
  if ((h.flags & flag::kInCallback) != 0) {
    // Completing from inside its own OnComplete: it is at its end already.
    Kill(i);
    return;
  }
  if (h.kind == Kind::Sequence) {
    if ((h.flags & flag::kBusy) == 0) {
      FinishSequence(i);
    } else if ((h.flags & flag::kOwned) == 0) {
      h.flags |= flag::kCompleteRequested;  // its own callback asked; done once the step returns
    } else {
      Kill(i);
    }
    return;
  }
  GameObject* target = nullptr;
  if (!TargetAlive(i, target)) return;
  if ((h.flags & flag::kCaptured) == 0) Capture(i, target);
  const uint32_t generation = h.generation;
  int64_t cycle = 0;
  const int64_t loops = Loops(h);
  if (loops >= 0) {
    cycle = loops - 1;
  } else if (h.duration > 0.0f && h.elapsed > h.delay) {
    // Endless: the end of the cycle it is in.
    cycle = static_cast<int64_t>(std::floor((h.elapsed - h.delay) / h.duration));
  }
  Apply(i, target, cycle, 1.0f);
  if (Alive(i, generation)) Complete(i);
}

// ---------------------------------------------------------------------------------------
// Sequences

bool TweenSystem::Impl::Adopt(uint32_t seq, uint32_t child, uint32_t child_generation) {
  if (!Alive(child, child_generation) || child == seq) return false;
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
    if (!item.is_callback && Alive(item.index, item.generation)) item_end += PlacementLength(item.index);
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
      if (Alive(item.index, item.generation)) {
        if (hot[item.index].kind == Kind::Sequence) Lock(item.index);
        item.length = PlacementLength(item.index);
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
bool TweenSystem::Impl::PassTo(uint32_t seq, uint32_t generation, double to, bool silent) {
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
        SeekChild(item.index, item.generation, item.length, before, local, silent);
      }
      if (!Alive(seq, generation)) return false;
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
        SeekChild(item.index, item.generation, item.length, before, local, silent);
      }
      if (!Alive(seq, generation)) return false;
    }
  }
  return true;
}

// Brings the sequence to `local` (its own time, delay included), walking every cycle in
// between. True when it stands at the end of its last cycle. A Restart cycle rewinds the
// timeline silently first; a Yoyo cycle walks it back from where the last one ended.
bool TweenSystem::Impl::SeekSequence(uint32_t seq, double local, bool silent) {
  Lock(seq);
  const uint32_t generation = hot[seq].generation;
  const double delay = hot[seq].delay;
  const int64_t loops = Loops(hot[seq]);
  const bool yoyo = hot[seq].loop_type == LoopType::Yoyo;
  ColdRecord& c = Cold(seq);
  const double length = c.duration;
  const auto forward = [yoyo](int64_t cycle) { return !yoyo || (cycle & 1) == 0; };
  const auto at = [&](int64_t cycle, double u) { return forward(cycle) ? u : length - u; };
  const auto next_cycle = [&]() {
    ++c.cycle;
    return yoyo || PassTo(seq, generation, kBefore, true);
  };
  const auto previous_cycle = [&]() {
    --c.cycle;
    return yoyo || PassTo(seq, generation, length, true);
  };

  hot[seq].flags |= flag::kBusy;
  bool at_end = false;
  bool alive = true;
  const bool started = (hot[seq].flags & flag::kCaptured) != 0;
  if (local < delay) {
    // Back before the start (a parent went backwards): undo every cycle.
    if (started) {
      while (alive && c.cycle > 0) alive = PassTo(seq, generation, at(c.cycle, 0.0), silent) && previous_cycle();
      if (alive) alive = PassTo(seq, generation, kBefore, silent);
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
          alive = PassTo(seq, generation, kBefore, true);
        }
        if (alive) alive = PassTo(seq, generation, 0.0, silent);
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
        while (alive && c.cycle < target_cycle) alive = PassTo(seq, generation, at(c.cycle, length), silent) && next_cycle();
        if (alive) alive = PassTo(seq, generation, at(c.cycle, target_u), silent);
      } else if (target_cycle < c.cycle || target_u < current_u) {
        while (alive && c.cycle > target_cycle) alive = PassTo(seq, generation, at(c.cycle, 0.0), silent) && previous_cycle();
        if (alive) alive = PassTo(seq, generation, at(c.cycle, target_u), silent);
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
void TweenSystem::Impl::SeekChild(uint32_t i, uint32_t generation, double length, double before, double local,
                                  bool silent) {
  if (!Alive(i, generation)) return;
  HotRecord& h = hot[i];
  if ((h.flags & flag::kLinked) != 0 && !Cold(i).link) return;
  const bool reaches_end = !silent && local >= length && before < length;
  if (h.kind == Kind::Sequence) {
    SeekSequence(i, local, silent);
    if (!Alive(i, generation)) return;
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
  if (reaches_end && Alive(i, generation)) FireChildComplete(i);
}

void TweenSystem::Impl::StepSequence(uint32_t seq, float dt) {
  hot[seq].elapsed += dt;
  if ((hot[seq].flags & flag::kLinked) != 0 && !Cold(seq).link) {
    Kill(seq);
    return;
  }
  const uint32_t generation = hot[seq].generation;
  const bool at_end = SeekSequence(seq, hot[seq].elapsed, false);
  if (!Alive(seq, generation)) return;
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
  const uint32_t generation = hot[seq].generation;
  const HotRecord& h = hot[seq];
  const ColdRecord& c = Cold(seq);
  const int64_t loops = Loops(h);
  const int64_t cycle = (h.flags & flag::kCaptured) != 0 ? c.cycle : 0;
  const double cycles = static_cast<double>(loops >= 0 ? loops : cycle + 1);
  SeekSequence(seq, h.delay + cycles * c.duration, false);
  if (!Alive(seq, generation)) return;
  hot[seq].flags = static_cast<uint16_t>(hot[seq].flags & ~flag::kCompleteRequested);
  Complete(seq);
}

// ---------------------------------------------------------------------------------------
// Frame

void TweenSystem::Impl::Update(float dt) {
  if (!(dt > 0.0f) || depth > 0) return;  // also refuses NaN and re-entry from a callback
  ++depth;
  const size_t count = active.size();
  size_t keep = 0;
  for (size_t k = 0; k < count; ++k) {
    const ActiveEntry e = active[k];
    const HotRecord& h = hot[e.index];
    if (h.generation != e.generation || (h.flags & flag::kOwned) != 0) continue;
    active[keep++] = e;
    if ((h.flags & flag::kPaused) != 0) continue;
    if (h.kind == Kind::Sequence) {
      StepSequence(e.index, dt);
    } else {
      StepTween(e.index, dt);
    }
  }
  // Tweens created during the step were appended past `count`: keep them, in order.
  const size_t added = active.size() - count;
  if (keep != count) {
    for (size_t k = 0; k < added; ++k) active[keep + k] = active[count + k];
    active.resize(keep + added);
  }
  --depth;
  Flush();
}

// ---------------------------------------------------------------------------------------
// TweenSystem

TweenSystem::TweenSystem() : impl_(new Impl) {}
TweenSystem::~TweenSystem() { delete impl_; }

namespace {

Ease Resolve(Ease ease, Ease default_ease) {
  if (ease != Ease::Default) return ease;
  return default_ease == Ease::Default ? Ease::OutQuad : default_ease;
}

}  // namespace

Tween TweenSystem::Move(GameObject& target, Vec3 to, float duration) {
  const uint32_t i = impl_->Allocate(Kind::Move, Resolve(Ease::Default, default_ease_));
  HotRecord& h = impl_->hot[i];
  h.target = Handle<GameObject>(&target);
  h.to = to;
  h.duration = static_cast<float>(NonNegative(duration));
  h.inverse_duration = h.duration > 0.0f ? 1.0f / h.duration : 0.0f;
  return Tween(this, i, h.generation);
}

Tween TweenSystem::MoveX(GameObject& target, float to, float duration) {
  Tween t = Move(target, Vec3(to, 0.0f, 0.0f), duration);
  impl_->hot[t.index_].kind = Kind::MoveAxis;
  impl_->hot[t.index_].axis = 0;
  return t;
}

Tween TweenSystem::MoveY(GameObject& target, float to, float duration) {
  Tween t = MoveX(target, to, duration);
  impl_->hot[t.index_].axis = 1;
  return t;
}

Tween TweenSystem::MoveZ(GameObject& target, float to, float duration) {
  Tween t = MoveX(target, to, duration);
  impl_->hot[t.index_].axis = 2;
  return t;
}

Tween TweenSystem::LocalMove(GameObject& target, Vec3 to, float duration) {
  Tween t = Move(target, to, duration);
  impl_->hot[t.index_].kind = Kind::LocalMove;
  return t;
}

Tween TweenSystem::Rotate(GameObject& target, Vec3 euler_to, float duration, RotateMode mode) {
  Tween t = Move(target, euler_to, duration);
  impl_->hot[t.index_].kind = Kind::Rotate;
  impl_->hot[t.index_].rotate_mode = mode;
  impl_->Cold(t.index_).rotation_to = QuatFromEuler(euler_to);
  return t;
}

Tween TweenSystem::LocalRotate(GameObject& target, Vec3 euler_to, float duration, RotateMode mode) {
  Tween t = Rotate(target, euler_to, duration, mode);
  impl_->hot[t.index_].kind = Kind::LocalRotate;
  return t;
}

Tween TweenSystem::Scale(GameObject& target, Vec3 to, float duration) {
  Tween t = Move(target, to, duration);
  impl_->hot[t.index_].kind = Kind::Scale;
  return t;
}

Tween TweenSystem::Jump(GameObject& target, Vec3 to, float power, int jumps, float duration) {
  Tween t = Move(target, to, duration);
  impl_->hot[t.index_].kind = Kind::Jump;
  ColdRecord& c = impl_->Cold(t.index_);
  c.power = power;
  c.jumps = std::max(1, jumps);
  return t;
}

Tween TweenSystem::AnchorPos(RectTransform& target, Vec2 to, float duration) {
  Tween t = Move(target.Owner(), Vec3(to, 0.0f), duration);
  impl_->hot[t.index_].kind = Kind::AnchorPos;
  impl_->Cold(t.index_).rect = &target;
  return t;
}

Tween TweenSystem::Float(float from, float to, float duration, FloatSetter setter) {
  const uint32_t i = impl_->Allocate(Kind::Float, Resolve(Ease::Default, default_ease_));
  HotRecord& h = impl_->hot[i];
  h.from = Vec3(from, 0.0f, 0.0f);
  h.to = Vec3(to, 0.0f, 0.0f);
  h.duration = static_cast<float>(NonNegative(duration));
  h.inverse_duration = h.duration > 0.0f ? 1.0f / h.duration : 0.0f;
  h.flags |= flag::kCaptured;  // its start is given, not read
  impl_->Cold(i).setter = std::move(setter);
  return Tween(this, i, h.generation);
}

Tween TweenSystem::NewSequence() {
  const uint32_t i = impl_->Allocate(Kind::Sequence, Ease::Linear);
  ColdRecord& c = impl_->Cold(i);
  if (c.items.capacity() == 0 && !impl_->spare_items.empty()) {
    c.items = std::move(impl_->spare_items.back());
    impl_->spare_items.pop_back();
    c.items.clear();
  }
  c.interval_end = 0.0;
  c.last_start = 0.0;
  c.duration = 0.0;
  c.cycle = 0;
  c.position = kBefore;
  return Tween(this, i, impl_->hot[i].generation);
}

int TweenSystem::KillTarget(const GameObject& target, bool complete) {
  Impl& impl = *impl_;
  ++impl.depth;
  int killed = 0;
  const size_t count = impl.active.size();
  for (size_t k = 0; k < count; ++k) {
    const ActiveEntry e = impl.active[k];
    const HotRecord& h = impl.hot[e.index];
    if (h.generation != e.generation || (h.flags & (flag::kOwned | flag::kAlive)) != flag::kAlive) continue;
    if (!tween_detail::NeedsTarget(h.kind) || h.target.Get() != &target) continue;
    ++killed;
    if (complete) {
      impl.CompleteNow(e.index);
    } else {
      impl.Kill(e.index);
    }
  }
  --impl.depth;
  impl.Flush();
  return killed;
}

void TweenSystem::Update(float delta_seconds) { impl_->Update(delta_seconds); }

size_t TweenSystem::ActiveCount() const {
  size_t live = 0;
  for (const ActiveEntry& e : impl_->active) {
    const HotRecord& h = impl_->hot[e.index];
    if (h.generation == e.generation && (h.flags & (flag::kOwned | flag::kAlive)) == flag::kAlive) ++live;
  }
  return live;
}

// ---------------------------------------------------------------------------------------
// Tween handle

Tween& Tween::SetEase(Ease ease) {
  if (system_ == nullptr) return *this;
  if (HotRecord* h = system_->impl_->Find(index_, generation_); h != nullptr && h->kind != Kind::Sequence) {
    h->ease = Resolve(ease, system_->default_ease_);
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (system_ == nullptr) return *this;
  if (HotRecord* h = system_->impl_->Find(index_, generation_)) h->delay = static_cast<float>(NonNegative(seconds));
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (system_ == nullptr) return *this;
  if (HotRecord* h = system_->impl_->Find(index_, generation_)) {
    h->loops = loops < 0 ? -1 : std::max(1, loops);
    h->loop_type = h->kind == Kind::Sequence && type == LoopType::Incremental ? LoopType::Restart : type;
  }
  return *this;
}

Tween& Tween::OnComplete(Callback on_complete) {
  if (system_ == nullptr) return *this;
  if (system_->impl_->Alive(index_, generation_)) system_->impl_->Cold(index_).on_complete = std::move(on_complete);
  return *this;
}

Tween& Tween::SetLink(GameObject& object) {
  if (system_ == nullptr) return *this;
  if (HotRecord* h = system_->impl_->Find(index_, generation_)) {
    system_->impl_->Cold(index_).link = Handle<GameObject>(&object);
    h->flags |= flag::kLinked;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (system_ == nullptr) return;
  TweenSystem::Impl& impl = *system_->impl_;
  if (!impl.Alive(index_, generation_)) return;
  if (!complete) {
    impl.Kill(index_);
    return;
  }
  ++impl.depth;
  impl.CompleteNow(index_);
  --impl.depth;
  impl.Flush();
}

void Tween::Pause() {
  if (system_ == nullptr) return;
  if (HotRecord* h = system_->impl_->Find(index_, generation_)) h->flags |= flag::kPaused;
}

void Tween::Play() {
  if (system_ == nullptr) return;
  if (HotRecord* h = system_->impl_->Find(index_, generation_)) {
    h->flags = static_cast<uint16_t>(h->flags & ~flag::kPaused);
  }
}

bool Tween::IsActive() const { return system_ != nullptr && system_->impl_->Alive(index_, generation_); }

bool Tween::IsPlaying() const {
  if (system_ == nullptr) return false;
  const HotRecord* h = system_->impl_->Find(index_, generation_);
  return h != nullptr && (h->flags & flag::kPaused) == 0;
}

Tween& Tween::Append(Tween tween) {
  if (system_ == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const HotRecord* h = impl.Find(index_, generation_);
  if (h == nullptr || h->kind != Kind::Sequence || (h->flags & flag::kLocked) != 0) return *this;
  if (tween.system_ != system_) return *this;
  const double start = impl.SequenceEnd(index_);
  if (!impl.Adopt(index_, tween.index_, tween.generation_)) return *this;
  impl.Cold(index_).last_start = start;
  SequenceItem item;
  item.start = start;
  item.index = tween.index_;
  item.generation = tween.generation_;
  impl.Place(index_, std::move(item));
  return *this;
}

Tween& Tween::Join(Tween tween) {
  if (system_ == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const HotRecord* h = impl.Find(index_, generation_);
  if (h == nullptr || h->kind != Kind::Sequence) return *this;
  return Insert(static_cast<float>(impl.Cold(index_).last_start), tween);
}

Tween& Tween::Insert(float at_seconds, Tween tween) {
  if (system_ == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const HotRecord* h = impl.Find(index_, generation_);
  if (h == nullptr || h->kind != Kind::Sequence || (h->flags & flag::kLocked) != 0) return *this;
  if (tween.system_ != system_ || !impl.Adopt(index_, tween.index_, tween.generation_)) return *this;
  SequenceItem item;
  item.start = NonNegative(at_seconds);
  item.index = tween.index_;
  item.generation = tween.generation_;
  impl.Cold(index_).last_start = item.start;
  impl.Place(index_, std::move(item));
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  if (system_ == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const HotRecord* h = impl.Find(index_, generation_);
  if (h == nullptr || h->kind != Kind::Sequence || (h->flags & flag::kLocked) != 0) return *this;
  impl.Cold(index_).interval_end = impl.SequenceEnd(index_) + NonNegative(seconds);
  return *this;
}

Tween& Tween::AppendCallback(Callback callback) {
  if (system_ == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const HotRecord* h = impl.Find(index_, generation_);
  if (h == nullptr || h->kind != Kind::Sequence) return *this;
  return InsertCallback(static_cast<float>(impl.SequenceEnd(index_)), std::move(callback));
}

Tween& Tween::InsertCallback(float at_seconds, Callback callback) {
  if (system_ == nullptr) return *this;
  TweenSystem::Impl& impl = *system_->impl_;
  const HotRecord* h = impl.Find(index_, generation_);
  if (h == nullptr || h->kind != Kind::Sequence || (h->flags & flag::kLocked) != 0) return *this;
  SequenceItem item;
  item.start = NonNegative(at_seconds);
  item.is_callback = true;
  item.callback = std::move(callback);
  impl.Place(index_, std::move(item));
  return *this;
}

}  // namespace lagoon
