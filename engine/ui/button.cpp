// Button state display.
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace lagoon {

// Finds the Image on the button's object anew at each call and picks the sprite name to show, with
// disabled winning over pressed and pressed over selected; the result views a string a component
// owns.
Image* Button::TargetImage() const { return Owner().GetComponent<Image>(); }

std::string_view Button::CurrentSprite() const {
  const Image* image = TargetImage();
  if (image == nullptr) return {};
  const std::string* state = nullptr;
  if (!interactable) {
    state = &disabled_sprite;
  } else if (pressed) {
    state = &pressed_sprite;
  } else if (selected) {
    state = &selected_sprite;
  }
  return state != nullptr && !state->empty() ? std::string_view(*state) : std::string_view(image->sprite);
}

}  // namespace lagoon
