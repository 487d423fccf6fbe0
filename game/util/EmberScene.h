// EmberScene: the scene half of EmberExtension: component searches, distances in the object
// hierarchy, centring a scroll view on one of its items and a rectangle's bounds in another
// object's coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace lagoon {

class RectTransform;
class ScrollView;

// An axis-aligned box: centre and half-sizes.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};
  Vec3 Size() const { return extents * 2.0f; }
};

struct EmberScene {
  static constexpr float kFloatMax = 3.4028235e38f;
  static inline const Vec3 V3_Max{kFloatMax, kFloatMax, kFloatMax};
  static inline const Vec3 V3_Min{-kFloatMax, -kFloatMax, -kFloatMax};

  // [Searches] Scenes hold no hidden editor objects and templates stay files until cloned,
  // so every search looks at the objects of the scene, active or not, in hierarchy order.
  template <class T>
  static T* FindComponentOfType(const Scene& scene) {
    for (GameObject* object : scene.AllObjects()) {
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  static std::vector<T*> FindComponentsOfType(const Scene& scene) {
    std::vector<T*> out;
    for (GameObject* object : scene.AllObjects()) CollectOn(*object, out);
    return out;
  }
  // Root by root, each root's tree depth first.
  template <class T>
  static std::vector<T*> GetComponentsInScene(const Scene& scene) {
    std::vector<T*> out;
    for (GameObject* root : scene.Roots()) CollectBelow(*root, out);
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInSceneAndAsset(const Scene& scene) {
    return FindComponentsOfType<T>(scene);
  }
  // The components on `node` and below it whose distance from it lies in start..end (both
  // included); none for a range with end < start or a negative end.
  template <class T>
  static std::optional<std::vector<T*>> GetComponentsInRange(const GameObject& node, int32_t start, int32_t end) {
    if (end < start || start < 0 || end < 0) return std::nullopt;
    std::vector<T*> below;
    CollectBelow(node, below);
    std::vector<T*> out;
    for (T* component : below) {
      const int32_t distance = GetRelativeHierarchyDistance(&node, &component->Owner());
      if (distance >= start && distance <= end) out.push_back(component);
    }
    return out;
  }

  // [Hierarchy] Steps from `parent` down to `child`: 0 for the same object, 1 for a child,
  // -1 when child is not below parent (or either is none).
  static int32_t GetRelativeHierarchyDistance(const GameObject* parent, const GameObject* child);
  // Signed: positive when t1 lies below t0, negative when t0 lies below t1; false (and 0)
  // when neither lies below the other.
  static bool GetRelativeHierarchyDistance(const GameObject* t0, const GameObject* t1, int32_t& distance);

  // [Scroll views] The centre of `rect` relative to its anchors' reference point.
  static Vec2 GetCenter(const RectTransform& rect);
  // The normalised position that brings `rect`'s centre to the middle of the viewport.
  static Vec2 GetCenterNormalizedPosition(const ScrollView& scroll, const RectTransform& rect);
  static void SetCenter(ScrollView* scroll, const RectTransform* rect, bool horizontal, bool vertical);
  // The content (0) and the rectangles of its active descendants, depth first; none when
  // `index` is outside that list.
  static RectTransform* GetContentAtIndex(const ScrollView& scroll, int32_t index);

  // [Layout] The box around `child`'s four corners in `root`'s local coordinates.
  static Bounds CalculateRelativeRectBounds(const GameObject& root, const RectTransform& child);

 private:
  template <class T>
  static void CollectOn(const GameObject& object, std::vector<T*>& out) {
    for (const auto& component : object.Components()) {
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
  }
  template <class T>
  static void CollectBelow(const GameObject& object, std::vector<T*>& out) {
    CollectOn(object, out);
    for (const GameObject* child : object.Children()) CollectBelow(*child, out);
  }
};

}  // namespace lagoon
