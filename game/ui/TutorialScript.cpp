// TutorialScript: the tutorial's steps as the game advances them, and its start.
#include "game/ui/TutorialScript.h"

#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/ui/CommandScript.h"

namespace lagoon {

namespace {

constexpr int32_t kTutorialCompleteFlag = 3;
constexpr double kFirstStepDelay = 2.0;  // the dolphin's entrance is over by then

}  // namespace

void TutorialScript::Start() {
  if (ms->GetTutorialFlag(kTutorialCompleteFlag)) return;  // the dolphin opens the menu itself
  GetScene().Timers().Timer(kFirstStepDelay, [this] { commandsc->ButtonState(true); }).AddTo(*this);
}

void TutorialScript::AdvanceTutorial(TUTORIAL_STEP step) { last_step = static_cast<int32_t>(step); }

}  // namespace lagoon
