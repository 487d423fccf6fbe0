// Button state display.
#include "engine/ui/button.h"

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace lagoon {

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

// Looked up on each call, not cached, so callers must be ready for nullptr.
Image* Button::TargetImage() const { return Owner().GetComponent<Image>(); }

// The view points into this button's or the image's string, so it must not outlive a change to
// either.
std::string_view Button::CurrentSprite() const {
  const Image* image = TargetImage();
  if (image == nullptr) return {};
  const std::string* state = nullptr;
  // The order is the priority: a button both pressed and selected shows pressed_sprite.
  if (!interactable) {
    state = &disabled_sprite;
  } else if (pressed) {
    state = &pressed_sprite;
  } else if (selected) {
    state = &selected_sprite;
  }
  // An empty state sprite falls back to the image's own, not to the next state's.
  return state != nullptr && !state->empty() ? std::string_view(*state) : std::string_view(image->sprite);
}

}  // namespace lagoon
