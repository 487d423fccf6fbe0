// Stepping single tweens: the delay, the loops, reaching the end, completing on request,
// and the frame loop that steps every top-level tween and sequence in creation order.
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_impl.h"

namespace lagoon {

using tween_detail::HotRecord;
using tween_detail::Kind;
namespace flag = tween_detail;

// ---------------------------------------------------------------------------------------
// Single tweens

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
  const TweenId id = hot.IdAt(i);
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
  if (Alive(id)) Complete(i);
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
  const TweenId id = hot.IdAt(i);
  int64_t cycle = 0;
  const int64_t loops = Loops(h);
  if (loops >= 0) {
    cycle = loops - 1;
  } else if (h.duration > 0.0f && h.elapsed > h.delay) {
    // Endless: the end of the cycle it is in.
    cycle = static_cast<int64_t>(std::floor((h.elapsed - h.delay) / h.duration));
  }
  Apply(i, target, cycle, 1.0f);
  if (Alive(id)) Complete(i);
}

// ---------------------------------------------------------------------------------------
// Frame

void TweenSystem::Impl::Update(float dt) {
  if (!(dt > 0.0f) || depth > 0) return;  // also refuses NaN and re-entry from a callback
  ++depth;
  const size_t count = active.size();
  size_t keep = 0;
  for (size_t k = 0; k < count; ++k) {
    const TweenId id = active[k];
    if (!Alive(id) || Owned(id.Index())) continue;
    active[keep++] = id;
    const HotRecord& h = hot[id.Index()];
    if ((h.flags & flag::kPaused) != 0) continue;
    if (h.kind == Kind::Sequence) {
      StepSequence(id.Index(), dt);
    } else {
      StepTween(id.Index(), dt);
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

}  // namespace lagoon
