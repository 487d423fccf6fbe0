// ManagerScript: the forwarders through which the other parts and the scene's controls reach
// the tutorial.
#include "game/core/ManagerScript.h"
#include "game/ui/TutorialScript.h"

namespace lagoon {

Status ManagerScript::AdvanceTutorial(int32_t step) { return Tutorial->AdvanceTutorial(step); }

Status ManagerScript::CloseTutorial(int32_t step) { return Tutorial->CloseTutorial(step); }

void ManagerScript::SetTutorialSetPoint(Vec3 pointpos) { Tutorial->SetPointPos(pointpos); }

}  // namespace lagoon
