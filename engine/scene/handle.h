// Generational handles to scene objects and their components. A handle is checked on every
// use: once its object has been destroyed it reads as none, never as freed memory.
#pragma once

#include <cstdint>
#include <limits>

namespace lagoon {

class Scene;
class GameObject;
class Component;

struct ObjectId {
  static constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();
  uint32_t index = kNoIndex;
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Resolves through the scene's slot table (defined in scene.h).
GameObject* ResolveObject(const Scene* scene, ObjectId id);

// Handle<GameObject> refers to an object; Handle<SomeComponent> to a component on one.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target);  // NOLINT: a live pointer converts; nullptr gives none

  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }

  ObjectId Id() const { return id_; }
  GameObject* Object() const { return ResolveObject(scene_, id_); }

 private:
  const Scene* scene_ = nullptr;
  ObjectId id_{};
  T* target_ = nullptr;
};

}  // namespace lagoon
