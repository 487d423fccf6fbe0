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

// Adds the fish and toys to `session`, past the dolphin's entrance, and runs until every
// sequence is under way and the contact pairs are formed.
inline void FillWithFishAndToys(Session& session) {
  session.Frames(180);  // past the dolphin's entrance
  Scene& scene = session.GetScene();
  auto* manager = scene.FindComponent<ManagerScript>();
  Random& random = scene.Rng();
  const float water_y = scene.FindByName("WaterSurface")->Position().y;
  for (int i = 0; i < kFish + kToys; ++i) {
    const bool fish = i < kFish;
    GameObject* object = scene.Instantiate(fish ? "Fish" : (i % 2 == 0 ? "Ball" : "Swim_ring"));
    object->SetPosition(Vec3(random.Range(-12.0f, 12.0f), water_y, random.Range(-16.0f, 0.0f)));
    if (fish) {
      object->GetComponent<FeedFishScript>()->setManagerScript(*manager);
      object->GetComponent<FeedFishScript>()->WaterHit();
    } else {
      object->GetComponent<ToyScript>()->setManagerScript(*manager);
      object->GetComponent<ToyScript>()->WaterHit();
    }
  }
  manager->AddFriendPoint(scene.FindByName("Dolphin")->Position(), 10);
  session.Frames(30);  // every sequence under way, contact pairs formed
}

inline std::unique_ptr<Session> BusyWater() {
  auto session = MakeSession();
  FillWithFishAndToys(*session);
  return session;
}

}  // namespace lagoon::bench
