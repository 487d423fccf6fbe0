// Tweens: timed changes of a transform (move, one-axis move, local move, rotate, scale,
// jump), of a UI anchored position or of a plain float, with easing, delays, loops and
// callbacks; sequences that place tweens and callbacks on one timeline. Tweens come from a
// slot pool and are addressed through generational handles; a tween whose target object is
// destroyed is killed, never run on freed memory. Tweens update in creation order.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/inplace_function.h"
#include "engine/base/pool_handle.h"
#include "engine/base/vec.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_system.h"
#include "engine/tween/easing.h"

namespace lagoon {

class GameObject;
class RectTransform;
class TweenSystem;
namespace tween_detail {
struct HotRecord;
}

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode {
  FullTurn,  // interpolates the Euler angles as given: 360 degrees away is a whole turn
  Shortest,  // the shortest way to the end orientation
};

using FloatSetter = InplaceFunction<void(float), 48>;

// A tween's id in the tween system's slot pool.
struct TweenTag;
using TweenId = Id<TweenTag>;

// Handle to a tween or a sequence. Every call on a dead handle does nothing.
class Tween : public PoolHandle<TweenSystem, TweenTag> {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);                               // before the first loop
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: endless
  Tween& OnComplete(Callback on_complete);
  Tween& SetLink(GameObject& object);                           // killed when `object` is destroyed
  void Kill(bool complete = false);                             // complete: jump to the end first
  void Pause();
  void Play();
  bool IsActive() const;                                        // not yet killed or finished
  bool IsPlaying() const;

  // Sequences only: place a tween or a callback on the timeline. The sequence takes the
  // tween over: it captures its start value when the timeline first reaches it (after its
  // delay, which is part of its placement), its own Pause is ignored and endless loops count
  // as one cycle. A callback runs each time the timeline reaches or passes its time, also
  // backwards in a yoyo cycle. The layout is fixed once the sequence starts playing; later
  // placements are ignored. On a sequence SetEase does nothing, Incremental loops play as
  // Restart, and Kill(true) plays the rest of the timeline at once (callbacks included).
  Tween& Append(Tween tween);                                   // after everything so far
  Tween& Join(Tween tween);                                     // with the last appended
  Tween& Insert(float at_seconds, Tween tween);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(Callback callback);
  Tween& InsertCallback(float at_seconds, Callback callback);

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, TweenId id) : PoolHandle(system, id) {}
  tween_detail::HotRecord* Record() const;                      // the live record, or nullptr
  tween_detail::HotRecord* OpenSequence() const;                // a live sequence still taking placements
};

// The scene's tweens (Scene::Tweens()) tick in the tween slot of the frame.
class TweenSystem : public SceneSystem {
 public:
  TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;
  ~TweenSystem();

  Tween Move(GameObject& target, Vec3 to, float duration);      // world position
  Tween MoveX(GameObject& target, float to, float duration);
  Tween MoveY(GameObject& target, float to, float duration);
  Tween MoveZ(GameObject& target, float to, float duration);
  Tween LocalMove(GameObject& target, Vec3 to, float duration);
  Tween Rotate(GameObject& target, Vec3 euler_to, float duration, RotateMode mode = RotateMode::Shortest);
  Tween LocalRotate(GameObject& target, Vec3 euler_to, float duration, RotateMode mode = RotateMode::Shortest);
  Tween Scale(GameObject& target, Vec3 to, float duration);     // local scale
  // Arcs `jumps` times to `to` (world); each arc peaks `power` above the straight line.
  Tween Jump(GameObject& target, Vec3 to, float power, int jumps, float duration);
  Tween AnchorPos(RectTransform& target, Vec2 to, float duration);
  Tween Float(float from, float to, float duration, FloatSetter setter);
  Tween NewSequence();

  // Kills every tween whose target is `target`; returns how many. Tweens placed in a
  // sequence belong to it and are left alone: kill the sequence instead.
  int KillTarget(const GameObject& target, bool complete = false);
  void SetDefaultEase(Ease ease) { default_ease_ = ease; }
  Ease DefaultEase() const { return default_ease_; }

  // Advances every playing tween, in creation order; tweens created meanwhile start next time.
  void Update(float delta_seconds);
  void Tick(const GameClock& clock) override { Update(static_cast<float>(clock.Delta())); }
  // Live tweens and sequences; a sequence counts once, the tweens placed in it do not.
  size_t ActiveCount() const;
  // Those of them playing towards an end of their own: endless loops and paused ones aside.
  size_t EndingCount() const;

 private:
  friend class Tween;
  friend class PoolHandle<TweenSystem, TweenTag>;
  struct Impl;  // the record pool and its stepping; see tween_impl.h
  bool Holds(TweenId id) const;
  std::unique_ptr<Impl> impl_;
  Ease default_ease_ = Ease::OutQuad;
};

// Where to send a one-arc Jump from `from` (with `power`, eased by `ease`) so that it passes
// through `through` at the fraction `at` of its time: a throw caught in mid-flight.
Vec3 JumpTargetThrough(Vec3 from, Vec3 through, float power, float at, Ease ease);

}  // namespace lagoon
