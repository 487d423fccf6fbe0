// TutorialScript: leads a first-time player through the four commands. The game reports
// each milestone to it. Until its steps and panels exist, it opens the whole command menu
// when the dolphin's entrance is over, which the dolphin leaves to it while the tutorial is
// not complete.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class CommandScript;
class ManagerScript;

class TutorialScript : public Component {
  LAGOON_COMPONENT(TutorialScript)

 public:
  enum class TUTORIAL_STEP : int32_t { INIT = 0, FOOD = 2, HAND = 4, TOY = 6, WHISTLE = 7, ALL = 8 };

  void DescribeFields(FieldVisitor& fields) override;
  void Start() override;
  // A milestone reached; the steps and their panels arrive with the tutorial itself.
  void AdvanceTutorial(TUTORIAL_STEP step);

  Handle<ManagerScript> ms;
  Handle<CommandScript> commandsc;
  int32_t last_step = -1;  // the latest milestone reported
};

}  // namespace lagoon
