// Component: behaviour attached to a scene object. The scene calls the lifecycle hooks; the
// field list declared once in DescribeFields serves the scene loader, its validator and the
// state dump alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/scene/handle.h"

namespace lagoon {

class FieldVisitor;
class GameObject;
class Scene;

class Component {
 public:
  virtual ~Component() = default;

  virtual std::string_view TypeName() const = 0;
  // Lower runs earlier in Start, Update and LateUpdate; ties keep creation order.
  virtual int ExecutionOrder() const { return 0; }
  virtual void DescribeFields(FieldVisitor& /*fields*/) {}

  virtual void Awake() {}                                      // once, when first active
  virtual void OnEnable() {}                                   // after Awake, and each time it is active again
  virtual void OnDisable() {}                                  // its object went inactive, or it is destroyed
  virtual void Start() {}                                      // once, before the first Update
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  GameObject& Owner() const { return *owner_; }
  Scene& GetScene() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // True while the component takes part in the frame: enabled, on an active object.
  bool IsActiveAndEnabled() const;

  // Which per-frame calls the component's type defines: the scene visits only those, so a
  // crowd of renderers and colliders costs the frame nothing. LAGOON_COMPONENT fills it in.
  enum FrameCall : uint8_t { kCallsStart = 1, kCallsUpdate = 2, kCallsLateUpdate = 4, kCallsAll = 7 };
  virtual uint8_t FrameCalls() const { return kCallsAll; }
  // From the types of &T::Start, &T::Update and &T::LateUpdate (taken inside T, where a
  // private override is visible): a hook T or a base below Component overrides is not Component's.
  template <class StartType, class UpdateType, class LateUpdateType>
  static constexpr uint8_t FrameCallsFrom() {
    using Inherited = void (Component::*)();
    return (std::is_same_v<StartType, Inherited> ? 0 : kCallsStart) |
           (std::is_same_v<UpdateType, Inherited> ? 0 : kCallsUpdate) |
           (std::is_same_v<LateUpdateType, Inherited> ? 0 : kCallsLateUpdate);
  }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  bool released_ = false;  // its object is going: the scene's lists drop it
};

// Declares a component's type name; used by the registry, the loader and the dump.
#define LAGOON_COMPONENT(Type)                                          \
 public:                                                                \
  static constexpr std::string_view kTypeName = #Type;                  \
  std::string_view TypeName() const override { return kTypeName; }      \
  uint8_t FrameCalls() const override {                                 \
    return FrameCallsFrom<decltype(&Type::Start), decltype(&Type::Update), \
                          decltype(&Type::LateUpdate)>();               \
  }

}  // namespace lagoon
