// Button: a clickable UI element. It shows its state by swapping the sprite of the Image on
// its object (disabled, pressed, selected) and calls its on_click binding when a press that
// began on it is released over it. The pointer router drives it. There is no hover on a
// touch screen, so the highlighted sprite is kept for the scene data but not shown.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/event_binding.h"

namespace lagoon {

class Image;

class Button : public Component {
  LAGOON_COMPONENT(Button)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  Image* TargetImage() const;                       // the Image on the same object, if any
  // The sprite to draw now: the state's sprite when it has one, else the image's own.
  std::string_view CurrentSprite() const;
  // True while interactable and enabled on an active object.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

  bool interactable = true;
  std::string highlighted_sprite;
  std::string pressed_sprite;
  std::string selected_sprite;
  std::string disabled_sprite;
  EventBinding on_click;
  bool pressed = false;                             // held down with the pointer over it
  bool selected = false;                            // clicked last; cleared by a press elsewhere
};

}  // namespace lagoon
