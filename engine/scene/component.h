// Component: behaviour attached to a scene object. The scene calls the lifecycle hooks; the
// field list declared once in DescribeFields serves the scene loader, its validator and the
// state dump alike.
#pragma once

#include <string_view>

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
  bool Started() const { return started_; }
  // True while the component takes part in the frame: enabled, on an active object.
  bool IsActiveAndEnabled() const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
};

// Declares a component's type name; used by the registry, the loader and the dump.
#define LAGOON_COMPONENT(Type)                              \
 public:                                                    \
  static constexpr std::string_view kTypeName = #Type;      \
  std::string_view TypeName() const override { return kTypeName; }

}  // namespace lagoon
