// Field lists of the UI components.
#include "engine/scene/fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace lagoon {

// Pairs each listed member with its field name and hands it to the visitor as a setting, so one
// list per component describes its scene data: five vectors for the rectangle, one string for the
// text.
void RectTransform::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("anchor_min", anchor_min, FieldKind::Setting);
  fields.Vector2("anchor_max", anchor_max, FieldKind::Setting);
  fields.Vector2("pivot", pivot, FieldKind::Setting);
  fields.Vector2("anchored_position", anchored_position, FieldKind::Setting);
  fields.Vector2("size_delta", size_delta, FieldKind::Setting);
}

void Text::DescribeFields(FieldVisitor& fields) { fields.String("text", text, FieldKind::Setting); }

}  // namespace lagoon
