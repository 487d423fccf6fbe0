// CommandScript: the command bar's buttons, interactive or not together.
#include "game/ui/CommandScript.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/ui/ButtonFoodScript.h"
#include "game/ui/ButtonWhistleScript.h"

namespace lagoon {

namespace {

// A handle that points to no button is skipped, so a menu that lacks one still switches the rest.
void SetInteractable(const Handle<Button>& button, bool value) {
  if (Button* b = button.Get()) b->interactable = value;
}

}  // namespace

// The lists start as three and six empty handles, which SetInteractable passes over until they are
// filled.
CommandScript::CommandScript() : ButtonToySub(3), ButtonWhistleSub(6) {}

void CommandScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ButtonFood", ButtonFood);
  ReferenceField(fields, "ButtonHand", ButtonHand);
  ReferenceField(fields, "ButtonToy", ButtonToy);
  ReferenceListField(fields, "ButtonToySub", ButtonToySub);
  ReferenceField(fields, "ButtonWhistle", ButtonWhistle);
  ReferenceListField(fields, "ButtonWhistleSub", ButtonWhistleSub);
  ReferenceField(fields, "foodsc", foodsc);
  ReferenceField(fields, "whistlesc", whistlesc);
  fields.Bool("CommandState", CommandState, FieldKind::State);
}

void CommandScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<CommandScript>()
      .Operation("ButtonState", &CommandScript::ButtonState)
      .Operation("SetButtonTutorial", &CommandScript::SetButtonTutorial);
}

// Two rules are left to other components when the menu comes on: foodsc decides about the food
// button and whistlesc about the six tricks, so neither is enabled here directly.
void CommandScript::ButtonState(bool state, int32_t /*whistle_sub*/) {
  CommandState = state;
  if (state) {
    foodsc->TimeRingUpdate();  // the food button follows the meter, not the menu alone
    SetInteractable(ButtonHand, true);
    SetInteractable(ButtonToy, true);
    for (const auto& b : ButtonToySub) SetInteractable(b, true);
    SetInteractable(ButtonWhistle, true);
    whistlesc->CheckButtonCommand();  // a locked trick stays locked when the menu returns
    return;
  }
  AllOff();
}

void CommandScript::SetButtonTutorial(TutorialScript::TUTORIAL_STEP step) {
  // The steps add up, each threshold keeping the buttons before it. Step 5, for example, passes
  // the tests for 2 and 4 and stops at 6: food, hand and toys are on, the whistle stays off.
  const auto reached = static_cast<int32_t>(step);
  // Everything goes off first, so each early return below leaves the buttons not yet reached
  // disabled.
  AllOff();
  if (reached < 0) return;
  SetInteractable(ButtonFood, true);
  foodsc->TimeRingUpdate();  // off again while the meter holds less than a fish
  if (reached < 2) return;
  SetInteractable(ButtonHand, true);
  if (reached < 4) return;
  SetInteractable(ButtonToy, true);
  for (const auto& b : ButtonToySub) SetInteractable(b, true);
  if (reached < 6) return;
  SetInteractable(ButtonWhistle, true);
  whistlesc->CheckButtonCommand();
}

// Changes only the buttons and leaves CommandState alone, which lets SetButtonTutorial use it
// without altering the recorded state.
void CommandScript::AllOff() {
  SetInteractable(ButtonFood, false);
  SetInteractable(ButtonHand, false);
  SetInteractable(ButtonToy, false);
  for (const auto& b : ButtonToySub) SetInteractable(b, false);
  SetInteractable(ButtonWhistle, false);
  for (const auto& b : ButtonWhistleSub) SetInteractable(b, false);
}

}  // namespace lagoon
