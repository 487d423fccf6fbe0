// Friend points: the award, the hearts that fly from where they were earned to the icon,
// and the number that counts up a second later.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/core/ManagerScript.h"

namespace lagoon {

namespace {

constexpr double kCountUpDelay = 1.0;
constexpr double kCountUpStep = 0.05;

}  // namespace

void ManagerScript::AddFriendPoint(Vec3 pos, int32_t point) {
  const int32_t old_point = friend_point;
  const int32_t new_point = static_cast<int32_t>(static_cast<uint32_t>(friend_point) + static_cast<uint32_t>(point));
  Scene& scene = GetScene();
  scene.System<Scheduler>()
      .Timer(kCountUpDelay, [this, old_point, new_point] { AddFriendPointViewUpdate(old_point, new_point); })
      .AddTo(*this);
  friend_point = new_point;

  const Vec3 screen = MainCamera->GetComponent<Camera>()->WorldToScreenPoint(pos);
  const Vec3 icon = PointIconObj->Position();  // where the icon is now, not where it will be
  const size_t hearts = std::min<size_t>(MoveHeartObj.size(), static_cast<size_t>(std::max(point, 0)));
  heart_flights_.resize(MoveHeartObj.size());
  TweenSystem& tweens = scene.System<TweenSystem>();
  for (size_t i = 0; i < hearts; ++i) {
    GameObject* heart = MoveHeartObj[i].Get();
    if (heart == nullptr) continue;
    heart_flights_[i].Kill();
    heart->SetLocalScale(Vec3(1.0f));
    heart->SetPosition(Vec3(screen.x, screen.y, 0.0f));
    heart->SetActive(true);
    const float d = scene.Rng().RangeInclusive(0.1f, 0.3f);
    const float u = scene.Rng().RangeInclusive(0.05f, 0.3f);
    const float dx = scene.Rng().RangeInclusive(-128.0f, 128.0f);
    const float dy = scene.Rng().RangeInclusive(-128.0f, 128.0f);
    Tween flight = tweens.NewSequence();
    // The burst goes up, towards the counter, never down into the water.
    flight.Insert(d, tweens.Move(*heart, Vec3(screen.x + dx, screen.y + std::abs(dy), 0.0f), u).SetEase(Ease::OutQuad));
    flight.Insert(2 * d + u, tweens.Move(*heart, icon, 1.0f - u).SetEase(Ease::InQuad));
    flight.Insert(2 * d + u, tweens.Scale(*heart, Vec3(3.0f, 3.0f, 0.0f), 0.3f));
    flight.Insert(2 * d + u + 0.3f, tweens.Scale(*heart, Vec3(1.0f, 1.0f, 0.0f), 0.7f));
    heart_flights_[i] = flight;
  }
}

void ManagerScript::AddFriendPointViewUpdate(int32_t old_point, int32_t new_point) {
  ShowFriendPoint();
  disposer.Dispose();
  const int64_t ticks = static_cast<int64_t>(new_point) - old_point;
  if (ticks <= 0) return;
  // Counted in 64 bits and not capped: the count runs on to the real total.
  auto count_up = [this, old_point](int64_t k) { ShowPointText(static_cast<int64_t>(old_point) + k + 1); };
  disposer = GetScene()
                 .System<Scheduler>()
                 .Periodic(0.0, kCountUpStep, static_cast<int>(std::min<int64_t>(ticks, INT32_MAX)), count_up)
                 .AddTo(*this);
}

}  // namespace lagoon
