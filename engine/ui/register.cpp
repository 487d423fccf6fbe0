// The UI module's components and their field lists.
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hide_behind_panels.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/text.h"

namespace lagoon {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Text>();
  registry.Register<Canvas>();
  registry.Register<Image>();
  registry.Register<Button>();
  registry.Register<ScrollView>();
  registry.Register<ShrinkToFit>();
  registry.Register<HideBehindPanels>();
}

void RectTransform::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("anchor_min", anchor_min_, FieldKind::Setting);
  fields.Vector2("anchor_max", anchor_max_, FieldKind::Setting);
  fields.Vector2("pivot", pivot_, FieldKind::Setting);
  if (placed_) {
    // Once placed, the object's position is the truth: show that.
    Vec2 live = AnchoredPosition();
    fields.Vector2("anchored_position", live, FieldKind::Setting);
  } else {
    fields.Vector2("anchored_position", anchored_position, FieldKind::Setting);
  }
  fields.Vector2("size_delta", size_delta_, FieldKind::Setting);
}

void HideBehindPanels::DescribeFields(FieldVisitor& fields) { ReferenceListField(fields, "panels", panels); }

void Text::DescribeFields(FieldVisitor& fields) { fields.String("text", text, FieldKind::Setting); }

void Canvas::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("reference_resolution", reference_resolution, FieldKind::Setting);
  fields.Float("match_width_or_height", match_width_or_height, FieldKind::Setting);
  ReferenceField(fields, "world_camera", world_camera, "Camera");
  fields.Float("scale_factor", scale_factor, FieldKind::State);
}

void Image::DescribeFields(FieldVisitor& fields) {
  fields.String("sprite", sprite, FieldKind::Setting);
  fields.Float("fill_amount", fill_amount, FieldKind::Setting);
  ColorField(fields, color, FieldKind::Setting);
  fields.Bool("raycast_target", raycast_target, FieldKind::Setting);
}

void Button::DescribeFields(FieldVisitor& fields) {
  fields.Bool("interactable", interactable, FieldKind::Setting);
  fields.String("highlighted_sprite", highlighted_sprite, FieldKind::Setting);
  fields.String("pressed_sprite", pressed_sprite, FieldKind::Setting);
  fields.String("selected_sprite", selected_sprite, FieldKind::Setting);
  fields.String("disabled_sprite", disabled_sprite, FieldKind::Setting);
  fields.Event("on_click", on_click, FieldKind::Setting);
  fields.Bool("pressed", pressed, FieldKind::State);
  fields.Bool("selected", selected, FieldKind::State);
}

void ScrollView::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "viewport", viewport);
  ReferenceField(fields, "content", content);
  fields.Bool("horizontal", horizontal, FieldKind::Setting);
  fields.Bool("vertical", vertical, FieldKind::Setting);
  fields.Float("wheel_step", wheel_step, FieldKind::Setting);
  fields.Vector2("normalized_position", normalized_position, FieldKind::Setting);
  fields.Bool("dragging", dragging, FieldKind::State);
}

void ShrinkToFit::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("preferred_size", preferred_size, FieldKind::Setting);
  fields.Vector2("margin", margin, FieldKind::Setting);
}

}  // namespace lagoon
