// CommandScript: switches the command menu's buttons on and off as a group.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/ui/TutorialScript.h"

namespace lagoon {

class Button;
class ButtonFoodScript;
class ButtonWhistleScript;
class ComponentRegistry;

class CommandScript : public Component {
  LAGOON_COMPONENT(CommandScript)

 public:
  CommandScript();
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  // On: every button by its own rule; off: every button non-interactable. `whistle_sub`
  // has no effect.
  void ButtonState(bool state, int32_t whistle_sub = 0);
  bool GetCommandState() const { return CommandState; }
  // Enables only the buttons the tutorial has reached at `step` (0 to 8); CommandState stays.
  void SetButtonTutorial(TutorialScript::TUTORIAL_STEP step);

  Handle<Button> ButtonFood;
  Handle<Button> ButtonHand;
  Handle<Button> ButtonToy;
  std::vector<Handle<Button>> ButtonToySub;
  Handle<Button> ButtonWhistle;
  std::vector<Handle<Button>> ButtonWhistleSub;
  Handle<ButtonFoodScript> foodsc;
  Handle<ButtonWhistleScript> whistlesc;
  bool CommandState = true;

 private:
  void AllOff();  // every button of the menu non-interactable, in the menu's order
};

}  // namespace lagoon
