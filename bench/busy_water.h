// The busy water the stress benchmarks share: 200 fish and 50 toys floating, hearts flying.
#pragma once

#include <memory>

#include "bench_session.h"
#include "game/core/ManagerScript.h"
#include "game/water/FeedFishScript.h"
#include "game/water/ToyScript.h"

namespace lagoon::bench {

inline constexpr int kFish = 200;
inline constexpr int kToys = 50;

// Where the busy water puts things: a patch of the water around its middle.
struct Patch {
  float half_x = 12.0f;
  float half_z = 8.0f;
};
inline constexpr Vec2 kPatchCenter(0.0f, -8.0f);

// Adds the fish and toys to `session`, past the dolphin's entrance, and runs until every
// sequence is under way and the contact pairs are formed.
inline void FillWithFishAndToys(Session& session, int fish_count = kFish, int toy_count = kToys, Patch patch = {}) {
  session.Frames(180);  // past the dolphin's entrance
  Scene& scene = session.GetScene();
  auto* manager = scene.FindComponent<ManagerScript>();
  Random& random = scene.Rng();
  const float water_y = scene.FindByName("WaterSurface")->Position().y;
  for (int i = 0; i < fish_count + toy_count; ++i) {
    const bool fish = i < fish_count;
    GameObject* object = scene.Instantiate(fish ? "Fish" : (i % 2 == 0 ? "Ball" : "Swim_ring"));
    object->SetPosition(Vec3(kPatchCenter.x + random.Range(-patch.half_x, patch.half_x), water_y,
                             kPatchCenter.y + random.Range(-patch.half_z, patch.half_z)));
    if (fish) {
      object->GetComponent<FeedFishScript>()->setManagerScript(*manager);
      object->GetComponent<FeedFishScript>()->WaterHit();
    } else {
      object->GetComponent<ToyScript>()->setManagerScript(*manager);
      object->GetComponent<ToyScript>()->WaterHit();
    }
  }
  if (toy_count > 0) manager->AddFriendPoint(scene.FindByName("Dolphin")->Position(), 10);
  session.Frames(30);  // every sequence under way, contact pairs formed
}

inline std::unique_ptr<Session> BusyWater(int fish_count = kFish, int toy_count = kToys, Patch patch = {}) {
  auto session = MakeSession();
  FillWithFishAndToys(*session, fish_count, toy_count, patch);
  return session;
}

}  // namespace lagoon::bench
