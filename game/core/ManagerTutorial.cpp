// ManagerScript: the forwarders through which the other parts and the scene's controls reach
// the tutorial.
#include "game/core/ManagerScript.h"
#include "game/ui/TutorialScript.h"

namespace lagoon {

void ManagerScript::AdvanceTutorial(int32_t step) { Tutorial->AdvanceTutorial(step); }

void ManagerScript::CloseTutorial(int32_t step) { Tutorial->CloseTutorial(step); }

void ManagerScript::SetTutorialSetPoint(Vec3 pointpos) { Tutorial->SetPointPos(pointpos); }

}  // namespace lagoon
