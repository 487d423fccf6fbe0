// ShrinkToFit: the preferred size, limited by the parent's rectangle.
#include "engine/ui/shrink_to_fit.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

void ShrinkToFit::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("preferred_size", preferred_size, FieldKind::Setting);
  fields.Vector2("margin", margin, FieldKind::Setting);
}

void ShrinkToFit::Fit() {
  RectTransform* rect = Owner().GetComponent<RectTransform>();
  const GameObject* parent = Owner().Parent();
  const RectTransform* parent_rect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr || parent_rect == nullptr) return;
  const Vec2 room = glm::max(parent_rect->Rect().size - margin * 2.0f, Vec2(0.0f));
  Vec2 size = glm::min(preferred_size, room);
  if (!(std::isfinite(size.x) && std::isfinite(size.y))) return;
  // Stretching anchors add the parent's share on top of the size delta.
  size -= (rect->AnchorMax() - rect->AnchorMin()) * parent_rect->Rect().size;
  if (size != rect->SizeDelta()) rect->SetSizeDelta(size);
}

}  // namespace lagoon
