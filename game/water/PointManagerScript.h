// PointManagerScript: the target ring on the water that toys are thrown through. It places
// and shows the ring, shrinks it under quick throws and lets it grow back on a 60 ms level
// timer, and keeps the toy that went through it for the dolphin to fetch.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class AudioSource;
class ComponentRegistry;
class DolphinScript;
class ManagerScript;
class MeshCollider;
class ToyScript;

class PointManagerScript : public Component {
  LAGOON_COMPONENT(PointManagerScript)

 public:
  // Ring scale by level: large, in between, small. The middle one is never read: level 1
  // ramps between the other two.
  static constexpr std::array<float, 3> lv_scale{2.0f, 1.0f, 0.3f};
  static constexpr float kLargeAbove = 0.66f;     // level timer above this: large
  static constexpr float kSmallAtOrBelow = 0.33f;  // at or below this: small
  static constexpr float kThrowCost = 0.1f;        // one toy thrown
  static constexpr float kRefillStep = 0.001f;     // one tick: empty to full in 60 s
  static constexpr double kRefillSeconds = 0.06;
  static constexpr float kHeight = 2.6f;           // just above the water
  static constexpr float kHalfWidth = 2.3f;        // x in [-2.3, 2.3]
  static constexpr float kNearZ = -9.0f;           // z in [-9, -8]: beyond the dolphin
  static constexpr float kFarZ = -8.0f;
  static constexpr double kBurstSeconds = 0.3;     // how long the hit's sparkle emits

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;

  void SetPoint();       // shows the ring, placed anew if it was hidden
  void HidePoint();
  void HideAvoidArea();  // a toy is on its way: the ring's collider is armed, the marker goes
  void ReduceLvTimer();  // a toy thrown: the ring shrinks sooner (by 0.1, never below 0)
  void HitToy(ToyScript& toy);  // a toy went through the ring: the dolphin fetches it
  bool GetToyFlag() const;      // the toy that hit is still there
  Vec3 GetToyPos() const;       // its world position, (0, 0, 0) without one
  void SetDolphinToy(GameObject& parentobj);  // into the dolphin's mouth, passive
  void ReturnToy();                           // back to the player; the fetch is over
  int32_t GetPointstate() const { return pointstate; }
  bool Shown() const;  // the ring is on the water

  int32_t pointstate = 0;  // 0 unused yet, 1 shown, 2 hit, 3 its fetch over (toy given back or lost)
  Handle<ToyScript> hit_toy;  // never cleared; reads as none once that toy is gone
  Handle<ManagerScript> ms;
  Handle<GameObject> Point;
  Handle<GameObject> PointParticle;
  Handle<DolphinScript> dolphin;
  Handle<GameObject> AvoidArea;
  Handle<MeshCollider> HitCollider;
  int32_t lv = 0;           // 0 large, 1 in between, 2 small
  float LvTimer = 1.0f;     // the level timer, 0 to 1; 1 is fully rested
  float scale = lv_scale[0];  // the ring's scale now
  Handle<AudioSource> audiosource;
  std::string se_success;

 private:
  friend struct PointManagerTestAccess;  // tests run level ticks one by one

  void LevelTick();  // every 60 ms: refill, then rescale
  void RefillLvTimer();
  void PointScaleUpdate();
  void BurstParticle();
};

}  // namespace lagoon
