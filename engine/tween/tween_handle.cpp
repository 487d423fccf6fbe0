// The tween handle's settings and controls. Every call starts from the one check, Live()
// (through Record() where only the record is needed): a dead handle does nothing.
#include <algorithm>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_impl.h"

namespace lagoon {

using tween_detail::HotRecord;
using tween_detail::Kind;
using tween_detail::NonNegative;
namespace flag = tween_detail;

// Null for a dead handle. A non-null result also proves `system_` is usable, which the setters
// below rely on.
HotRecord* Tween::Record() const {
  TweenSystem* system = Live();
  return system != nullptr ? &system->impl_->hot[id_.Index()] : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  // A sequence ignores this call, since its timeline is walked in plain local time.
  if (HotRecord* h = Record(); h != nullptr && h->kind != Kind::Sequence) {
    h->ease = tween_detail::ResolveEase(ease, system_->default_ease_);
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (HotRecord* h = Record()) h->delay = static_cast<float>(NonNegative(seconds));
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (HotRecord* h = Record()) {
    // Any negative count becomes -1 (endless) and 0 becomes 1, so -5 stores -1.
    h->loops = loops < 0 ? -1 : std::max(1, loops);
    // SeekSequence only tells Yoyo from the rest, so Incremental is stored as the Restart it would
    // play as.
    h->loop_type = h->kind == Kind::Sequence && type == LoopType::Incremental ? LoopType::Restart : type;
  }
  return *this;
}

Tween& Tween::OnComplete(Callback on_complete) {
  if (TweenSystem* system = Live()) system->impl_->Cold(id_.Index()).on_complete = std::move(on_complete);
  return *this;
}

Tween& Tween::SetLink(GameObject& object) {
  if (HotRecord* h = Record()) {
    system_->impl_->Cold(id_.Index()).link = Handle<GameObject>(&object);
    // The flag separates "never linked" from "linked object gone": an empty link alone must not
    // end a tween.
    h->flags |= flag::kLinked;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  TweenSystem* system = Live();
  if (system == nullptr) return;
  TweenSystem::Impl& impl = *system->impl_;
  if (!complete) {
    impl.Kill(id_.Index());
    return;
  }
  // Completing can run user callbacks. A raised depth keeps records killed meanwhile from being
  // recycled under CompleteNow, so Flush must come after the decrement.
  ++impl.depth;
  impl.CompleteNow(id_.Index());
  --impl.depth;
  impl.Flush();
}

void Tween::Pause() {
  if (HotRecord* h = Record()) h->flags |= flag::kPaused;
}

void Tween::Play() {
  if (HotRecord* h = Record()) h->flags = static_cast<uint16_t>(h->flags & ~flag::kPaused);
}

bool Tween::IsActive() const { return Live() != nullptr; }

// Only the pause flag counts: a tween still waiting out its delay reports true.
bool Tween::IsPlaying() const {
  const HotRecord* h = Record();
  return h != nullptr && (h->flags & flag::kPaused) == 0;
}

}  // namespace lagoon
