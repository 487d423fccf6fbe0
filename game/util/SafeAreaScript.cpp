// SafeAreaScript: anchors from the safe area, and the margins read back from the layout.
#include "game/util/SafeAreaScript.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/util/EmberExtension.h"

namespace lagoon {

namespace {

bool Finite(const PixelRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The parent's size, from the rectangle and the share of it the anchors span (not finite
// when the anchors coincide on an axis).
Vec2 ParentSize(const RectTransform& rect) { return rect.Rect().size / (rect.AnchorMax() - rect.AnchorMin()); }

}  // namespace

void SafeAreaScript::DescribeFields(FieldVisitor& fields) {
  ReferenceListField(fields, "ActiveObjects", ActiveObjects);
  fields.Vector2("screenSize", screenSize, FieldKind::State);
  Vec2 at(safeareaRect.x, safeareaRect.y);
  Vec2 size(safeareaRect.width, safeareaRect.height);
  fields.Vector2("safeareaRect_position", at, FieldKind::State);
  fields.Vector2("safeareaRect_size", size, FieldKind::State);
  safeareaRect = PixelRect{at.x, at.y, size.x, size.y};
  fields.Bool("ApplySafeAreaFlag", ApplySafeAreaFlag, FieldKind::State);
}

RectTransform* SafeAreaScript::Rect() {
  if (!_rt) _rt = Handle<RectTransform>(Owner().GetComponent<RectTransform>());
  return _rt.Get();
}

void SafeAreaScript::Start() {
  for (const Handle<GameObject>& object : ActiveObjects) {
    if (object && !object->ActiveSelf()) object->SetActive(true);
  }
  ApplySafeArea(true);
}

void SafeAreaScript::Update() { ApplySafeArea(false); }

void SafeAreaScript::OnApplicationPause(bool paused) {
  // The device may have turned while the game was away.
  if (!paused) ApplySafeArea(true);
}

void SafeAreaScript::ApplySafeArea(bool forced) {
  RectTransform* rect = Rect();
  if (rect == nullptr) return;
  const Vec2 screen = EmberExtension::ScreenSize(GetScene());
  const PixelRect area = SafeAreaOf(GetScene().GetServices().platform);
  const Vec2 moved = screen - screenSize;
  if (!forced && glm::dot(moved, moved) < 9.99999944e-11f && area == safeareaRect) return;
  // A nonsense report is left for the next frame to try again; so is a screen of no size
  // (no main camera yet), which would divide by zero.
  if (!Finite(area) || !(screen.x > 0.0f && screen.y > 0.0f)) return;
  rect->SetAnchorMin(Vec2(area.x / screen.x, area.y / screen.y));
  rect->SetAnchorMax(Vec2((area.x + area.width) / screen.x, (area.y + area.height) / screen.y));
  ApplySafeAreaFlag = true;
  screenSize = screen;
  safeareaRect = area;
}

RectTransform* SafeAreaScript::AppliedRect() {
  if (!ApplySafeAreaFlag) ApplySafeArea(false);
  return Rect();
}

float SafeAreaScript::MarginTop() {
  const RectTransform* rect = AppliedRect();
  return rect != nullptr ? ParentSize(*rect).y * (1.0f - rect->AnchorMax().y) : 0.0f;
}

float SafeAreaScript::MarginBottom() {
  const RectTransform* rect = AppliedRect();
  return rect != nullptr ? ParentSize(*rect).y * rect->AnchorMin().y : 0.0f;
}

float SafeAreaScript::MarginLeft() {
  const RectTransform* rect = AppliedRect();
  return rect != nullptr ? ParentSize(*rect).x * rect->AnchorMin().x : 0.0f;
}

float SafeAreaScript::MarginRight() {
  const RectTransform* rect = AppliedRect();
  return rect != nullptr ? ParentSize(*rect).x * (1.0f - rect->AnchorMax().x) : 0.0f;
}

Vec2 SafeAreaScript::Size() {
  const RectTransform* rect = AppliedRect();
  return rect != nullptr ? rect->Rect().size : Vec2(0.0f);
}

}  // namespace lagoon
