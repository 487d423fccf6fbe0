// WaveLook: the drawn swell, its crest's place and height, its foam and breaking.
#include "game/water/WaveLook.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

constexpr double kWashSeconds = 0.45;
constexpr float kFoamFromX = -3.5f;  // foam shows while the crest crosses the screen
constexpr float kFoamToX = 6.0f;

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

WaveShape WaveShapeAt(float seconds, float object_x, bool joined_before) {
  WaveShape shape;
  const float gathering = WaveLook::kSwellStartX + WaveLook::kSwellSpeed * std::max(seconds, 0.0f);
  // Until the object catches up the swell gathers on its own; from then on it is the object.
  shape.joined = joined_before || object_x >= gathering;
  shape.crest_x = shape.joined ? object_x : gathering;
  shape.height = WaveLook::kLowSwell + (1.0f - WaveLook::kLowSwell) * Smooth(seconds / WaveLook::kRiseSeconds);
  shape.breaking = Smooth((shape.crest_x - WaveLook::kBreakFromX) / (WaveLook::kBreakOverX - WaveLook::kBreakFromX));
  return shape;
}

void WaveLook::DescribeFields(FieldVisitor& fields) {
  fields.Float("crest_x", crest_x, FieldKind::State);
  fields.Float("height", height, FieldKind::State);
  fields.Float("breaking", breaking, FieldKind::State);
}

void WaveLook::OnEnable() { Restart(); }

void WaveLook::Restart() {
  started_ = GetScene().Clock().Time();
  joined_ = false;
  last_x_ = Owner().Position().x;
}

float WaveLook::SurfaceAt(float x) const {
  if (!Owner().ActiveInHierarchy()) return 0.0f;
  // The crest's section: a long back, a rounded top leaning a little forward, a shorter front.
  const float dx = x - crest_x;
  const float width = dx < 0.0f ? 1.6f : 0.9f;
  const float along = dx / width;
  return kCrestHeight * height * (1.0f - breaking) * std::exp(-along * along);
}

void WaveLook::WashAway(Vec3 where) {
  for (GameObject* child : Owner().Children()) {
    if (child->Name() != "Wash") continue;
    child->SetPosition(where);
    if (auto* spray = child->GetComponent<ParticleSystem>()) spray->Play();
    wash_until_ = GetScene().Clock().Time() + kWashSeconds;
  }
}

void WaveLook::LateUpdate() {
  GameObject& wave = Owner();
  const double now = GetScene().Clock().Time();
  const float x = wave.Position().x;
  if (x < last_x_ - 1.0f) Restart();  // sent again while under way: back at the start
  last_x_ = x;

  const WaveShape shape = WaveShapeAt(static_cast<float>(now - started_), x, joined_);
  joined_ = shape.joined;
  crest_x = shape.crest_x;
  height = shape.height;
  breaking = shape.breaking;

  if (auto* mesh = wave.GetComponent<MeshRenderer>()) {
    const float sink = kSinkDepth * std::max(1.0f - height, breaking);
    mesh->draw_offset = Vec3(crest_x - x, -sink, 0.0f);
    mesh->alpha = 1.0f - breaking;  // a broken crest melts into the sea, edges and all
  }
  // Foam spills from the crest while it crosses, most as it breaks; it trails behind.
  const bool foaming = joined_ && crest_x > kFoamFromX && crest_x < kFoamToX;
  for (GameObject* child : wave.Children()) {
    auto* spray = child->GetComponent<ParticleSystem>();
    if (spray == nullptr) continue;
    if (child->Name() == "Wash") {
      if (wash_until_ >= 0.0 && now >= wash_until_) {
        spray->Stop();
        wash_until_ = -1.0;
      }
    } else if (foaming != spray->IsPlaying()) {
      foaming ? spray->Play() : spray->Stop();
    }
  }
}

}  // namespace lagoon
