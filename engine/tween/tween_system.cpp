// The tween system's front: the scene's tween slot, making each kind of tween, killing
// by target, the frame tick and the live count.
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_impl.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

using tween_detail::ColdRecord;
using tween_detail::HotRecord;
using tween_detail::Kind;
using tween_detail::NonNegative;
using tween_detail::kBefore;
namespace flag = tween_detail;

// ---------------------------------------------------------------------------------------
// The system itself

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because Impl is incomplete there, and unique_ptr needs
// the whole type to delete it.
TweenSystem::~TweenSystem() = default;

bool TweenSystem::Holds(TweenId id) const { return impl_->Alive(id); }

// ---------------------------------------------------------------------------------------
// Making tweens: each kind starts as a move and then says what it is

Tween TweenSystem::Move(GameObject& target, Vec3 to, float duration) {
  const TweenId id = impl_->Allocate(Kind::Move, tween_detail::ResolveEase(Ease::Default, default_ease_));
  HotRecord& h = impl_->hot[id.Index()];
  // The start value is not read here: kCaptured stays clear, so Capture reads it in the first step
  // past the delay, wherever the target is by then.
  h.target = Handle<GameObject>(&target);
  h.to = to;
  h.duration = static_cast<float>(NonNegative(duration));
  // Saves StepTween a division per frame: 0.5 s gives 2, so 0.25 s of play is fraction 0.5. A zero
  // duration never uses it, since the step goes straight to the end value.
  h.inverse_duration = h.duration > 0.0f ? 1.0f / h.duration : 0.0f;
  return Tween(this, id);
}

Tween TweenSystem::MoveX(GameObject& target, float to, float duration) {
  // Whatever the axis, the end value sits in to.x. Capture and Apply use the x parts of from and
  // to, and `axis` picks the world component they stand for.
  Tween t = Move(target, Vec3(to, 0.0f, 0.0f), duration);
  impl_->hot[t.Id().Index()].kind = Kind::MoveAxis;
  impl_->hot[t.Id().Index()].axis = 0;
  return t;
}

Tween TweenSystem::MoveY(GameObject& target, float to, float duration) {
  Tween t = MoveX(target, to, duration);
  impl_->hot[t.Id().Index()].axis = 1;
  return t;
}

Tween TweenSystem::MoveZ(GameObject& target, float to, float duration) {
  Tween t = MoveX(target, to, duration);
  impl_->hot[t.Id().Index()].axis = 2;
  return t;
}

Tween TweenSystem::LocalMove(GameObject& target, Vec3 to, float duration) {
  Tween t = Move(target, to, duration);
  impl_->hot[t.Id().Index()].kind = Kind::LocalMove;
  return t;
}

Tween TweenSystem::Rotate(GameObject& target, Vec3 euler_to, float duration, RotateMode mode) {
  Tween t = Move(target, euler_to, duration);
  impl_->hot[t.Id().Index()].kind = Kind::Rotate;
  impl_->hot[t.Id().Index()].rotate_mode = mode;
  // Stored in both modes, but Apply uses it only for Shortest; FullTurn interpolates the Euler
  // angles already in h.to.
  impl_->Cold(t.Id().Index()).rotation_to = QuatFromEuler(euler_to);
  return t;
}

Tween TweenSystem::LocalRotate(GameObject& target, Vec3 euler_to, float duration, RotateMode mode) {
  Tween t = Rotate(target, euler_to, duration, mode);
  impl_->hot[t.Id().Index()].kind = Kind::LocalRotate;
  return t;
}

Tween TweenSystem::Scale(GameObject& target, Vec3 to, float duration) {
  Tween t = Move(target, to, duration);
  impl_->hot[t.Id().Index()].kind = Kind::Scale;
  return t;
}

Tween TweenSystem::Jump(GameObject& target, Vec3 to, float power, int jumps, float duration) {
  Tween t = Move(target, to, duration);
  impl_->hot[t.Id().Index()].kind = Kind::Jump;
  ColdRecord& c = impl_->Cold(t.Id().Index());
  c.power = power;
  // With 0 jumps Apply would get u = 1 and an arc height of 0, a flat path.
  c.jumps = std::max(1, jumps);
  return t;
}

Tween TweenSystem::AnchorPos(RectTransform& target, Vec2 to, float duration) {
  // The owning object is the target, so KillTarget on it finds this tween and its destruction ends
  // it.
  Tween t = Move(target.Owner(), Vec3(to, 0.0f), duration);
  impl_->hot[t.Id().Index()].kind = Kind::AnchorPos;
  impl_->Cold(t.Id().Index()).rect = Handle<RectTransform>(&target);
  return t;
}

Tween TweenSystem::Float(float from, float to, float duration, FloatSetter setter) {
  const TweenId id = impl_->Allocate(Kind::Float, tween_detail::ResolveEase(Ease::Default, default_ease_));
  HotRecord& h = impl_->hot[id.Index()];
  h.from = Vec3(from, 0.0f, 0.0f);
  h.to = Vec3(to, 0.0f, 0.0f);
  h.duration = static_cast<float>(NonNegative(duration));
  h.inverse_duration = h.duration > 0.0f ? 1.0f / h.duration : 0.0f;
  h.flags |= flag::kCaptured;  // its start is given, not read
  impl_->Cold(id.Index()).setter = std::move(setter);
  return Tween(this, id);
}

Tween TweenSystem::NewSequence() {
  const TweenId id = impl_->Allocate(Kind::Sequence, Ease::Linear);
  ColdRecord& c = impl_->Cold(id.Index());
  // Release parks emptied item vectors in spare_items; taking one reuses its storage instead of
  // growing a new one.
  if (c.items.capacity() == 0 && !impl_->spare_items.empty()) {
    c.items = std::move(impl_->spare_items.back());
    impl_->spare_items.pop_back();
    c.items.clear();
  }
  // Release leaves these timeline fields as the record's last user had them, so they must be reset
  // here. kBefore is below 0, so an item at time 0 still counts as not reached.
  c.interval_end = 0.0;
  c.last_start = 0.0;
  c.duration = 0.0;
  c.cycle = 0;
  c.position = kBefore;
  return Tween(this, id);
}

// ---------------------------------------------------------------------------------------
// Running

int TweenSystem::KillTarget(const GameObject& target, bool complete) {
  Impl& impl = *impl_;
  // While depth is raised, Kill only retires records and Allocate does not compact `active`, so
  // the indexes below stay valid even if an OnComplete creates or kills tweens.
  ++impl.depth;
  int killed = 0;
  // Fixed up front: a callback that starts a new tween on the same target appends past this count,
  // and chasing it could loop forever.
  const size_t count = impl.active.size();
  for (size_t k = 0; k < count; ++k) {
    const TweenId id = impl.active[k];
    if (!impl.Alive(id) || impl.Owned(id.Index())) continue;
    const HotRecord& h = impl.hot[id.Index()];
    if (!tween_detail::NeedsTarget(h.kind) || h.target.Get() != &target) continue;
    ++killed;
    if (complete) {
      impl.CompleteNow(id.Index());
    } else {
      impl.Kill(id.Index());
    }
  }
  --impl.depth;
  // Recycles what was retired, unless this call came from inside a step or callback; then depth is
  // still above 0 and the outermost caller flushes.
  impl.Flush();
  return killed;
}

void TweenSystem::Update(float delta_seconds) { impl_->Update(delta_seconds); }

size_t TweenSystem::ActiveCount() const {
  size_t live = 0;
  // The list's size would overcount, as dead and sequence-owned entries stay in it until Update or
  // CompactActive drops them.
  for (const TweenId id : impl_->active) {
    if (impl_->Alive(id) && !impl_->Owned(id.Index())) ++live;
  }
  return live;
}

size_t TweenSystem::EndingCount() const {
  size_t ending = 0;
  for (const TweenId id : impl_->active) {
    if (!impl_->Alive(id) || impl_->Owned(id.Index())) continue;
    const tween_detail::HotRecord& record = impl_->hot[id.Index()];
    if ((record.flags & tween_detail::kPaused) == 0 && Impl::Loops(record) >= 0) ++ending;
  }
  return ending;
}

// Inverts Apply's Jump: takes the arc's height off `through`, then divides by the eased progress.
// From the origin through (2, 3, 0) with power 2, at 0.5 and linear ease, the arc is 2, leaving
// (2, 1, 0), and the target is (4, 2, 0).
Vec3 JumpTargetThrough(Vec3 from, Vec3 through, float power, float at, Ease ease) {
  const float along = Evaluate(ease, at);
  // Written as a negated test so that a NaN progress also returns here instead of reaching the
  // division.
  if (!(std::abs(along) > 1e-6f)) return through;  // at the start nothing reaches it
  const float arc = power * 4.0f * at * (1.0f - at);
  return from + (through - Vec3(0.0f, arc, 0.0f) - from) / along;
}

}  // namespace lagoon
