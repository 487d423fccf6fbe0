// TutorialScript: the tutorial's steps as the game advances them.
#include "game/ui/TutorialScript.h"


namespace lagoon {

void TutorialScript::AdvanceTutorial(TUTORIAL_STEP step) { last_step = static_cast<int32_t>(step); }

}  // namespace lagoon
