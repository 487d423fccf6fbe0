// Scene: owns every object, runs the frame in a fixed order, and is the one place a
// component reaches the clocks, the log, random numbers, timers and tweens through.
//
// Frame order (Step): platform hooks (lifecycle, pointer state) -> physics and triggers ->
// input routing -> Start for new components, then Update (execution order) -> due timers ->
// tweens -> LateUpdate -> destruction of objects destroyed during the frame.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/slot_pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_system.h"
#include "engine/scene/services.h"

namespace lagoon {

class Scheduler;
class TweenSystem;

// Builds objects from templates by name (the data module provides one).
class TemplateLibrary {
 public:
  virtual ~TemplateLibrary() = default;
  // Clones template `name` under `parent` (nullptr: root); nullptr if there is none.
  virtual GameObject* Instantiate(Scene& scene, std::string_view name, GameObject* parent) = 0;
  // The templates held in memory as objects, each with its children (none by default). A
  // change to one reaches every copy made after it.
  virtual std::vector<GameObject*> LoadedObjects() const { return {}; }
};

// A stage of the frame that lives outside the scene (physics, input, ...).
enum class FramePhase { Platform, Physics, Input, Count };

class Scene {
 public:
  explicit Scene(Log& log);                   // the wall clock starts at the system's time
  Scene(Log& log, LocalDateTime wall_start);  // ... or at this local time
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // [Objects]
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Marks the object and its children; they go away at the end of the frame.
  void Destroy(GameObject& object);
  // Destroys right away (tear-down, tests); prefer Destroy inside a frame.
  void DestroyImmediate(GameObject& object);
  GameObject* Resolve(ObjectId id) const;
  GameObject* FindByPath(std::string_view path) const;          // "Canvas/PointText"
  GameObject* FindByName(std::string_view name) const;          // first in hierarchy order
  const std::vector<GameObject*>& Roots() const { return roots_; }
  std::vector<GameObject*> AllObjects() const;                  // hierarchy order, depth first
  // Every object in memory: the scene's, active or not, then the loaded templates'.
  std::vector<GameObject*> AllLoadedObjects() const;
  Component* FindComponent(std::string_view type_name) const;   // first in hierarchy order
  template <class T>
  T* FindComponent() const {
    return dynamic_cast<T*>(FindComponent(T::kTypeName));
  }

  // [Templates]
  void SetTemplates(std::unique_ptr<TemplateLibrary> templates) { templates_ = std::move(templates); }
  GameObject* Instantiate(std::string_view template_name, GameObject* parent = nullptr);
  // Copies of templates not destroyed yet: things thrown into the scene that still move.
  size_t LiveCopies();

  // [Frame]
  void Step(double delta_seconds);
  void SetPhaseHook(FramePhase phase, std::function<void()> hook);
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();

  // [Services]
  Log& GetLog() const { return *log_; }
  const GameClock& Clock() const { return clock_; }
  WallClock& Wall() { return wall_; }
  const WallClock& Wall() const { return wall_; }
  Random& Rng() { return random_; }
  Services& GetServices() { return services_; }

  // [Systems] Each is made on first use, in the slot its module owns. A caller includes
  // engine/time/scheduler.h for Timers(), engine/tween/tween_system.h for Tweens(): these are
  // templates only so that they compile where that type is complete, so the scene core
  // defines them and still links to neither module.
  template <class S = Scheduler>
  S& Timers() {
    static_assert(std::is_same_v<S, Scheduler>, "the timer slot holds the Scheduler");
    return SystemAt<S>(SystemSlot::Timers, Clock());
  }
  template <class S = TweenSystem>
  S& Tweens() {
    static_assert(std::is_same_v<S, TweenSystem>, "the tween slot holds the TweenSystem");
    return SystemAt<S>(SystemSlot::Tweens);
  }
  // The system in `slot`, made from `args` on first use. One type per slot: the slot's
  // accessor above is the only caller.
  template <class T, class... Args>
  T& SystemAt(SystemSlot slot, Args&&... args) {
    std::unique_ptr<SceneSystem>& system = systems_[static_cast<int>(slot)];
    if (system == nullptr) system = std::make_unique<T>(std::forward<Args>(args)...);
    assert(dynamic_cast<T*>(system.get()) != nullptr);
    return static_cast<T&>(*system);
  }

 private:
  friend class GameObject;

  void OnComponentAdded(Component& component);
  void OnActivated(GameObject& object);
  void OnDeactivating(GameObject& object);
  void AddRoot(GameObject& object) { roots_.push_back(&object); }
  void RemoveRoot(GameObject& object);
  // Transform changes are numbered in order, so a cached world transform knows it is stale.
  uint64_t NextTransformVersion() { return ++transform_clock_; }
  uint64_t TransformClock() const { return transform_clock_; }
  void MergeIncoming();
  void RunStarts();
  void ApplyDestruction();
  void DropReleased();
  void Release(GameObject& object);
  void MarkForDestruction(GameObject& object);
  template <class F>
  void ForEachActive(const std::vector<Component*>& list, F&& f);

  Log* log_;
  GameClock clock_;
  WallClock wall_;
  Random random_;
  // Destroyed after the objects (the destructor's body), which may still use them then.
  std::unique_ptr<SceneSystem> systems_[static_cast<int>(SystemSlot::Count)];
  Services services_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::vector<ObjectId> copies_;  // made by Instantiate; the destroyed ones are dropped when counted
  std::function<void()> hooks_[static_cast<int>(FramePhase::Count)];

  SlotPool<std::unique_ptr<GameObject>, ObjectTag> objects_;
  std::vector<GameObject*> roots_;
  // Each sorted by execution order, then creation: every component, those not started yet
  // that have a frame call, and those with an Update and with a LateUpdate.
  std::vector<Component*> components_;
  std::vector<Component*> unstarted_;
  std::vector<Component*> updating_;
  std::vector<Component*> late_updating_;
  std::vector<Component*> incoming_;  // added since the last merge
  std::vector<GameObject*> doomed_;
  uint64_t transform_clock_ = 0;
};

}  // namespace lagoon
