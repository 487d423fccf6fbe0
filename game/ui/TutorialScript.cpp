#include "game/ui/TutorialScript.h"

#include "engine/scene/fields.h"

namespace lagoon {

void TutorialScript::DescribeFields(FieldVisitor& fields) { fields.Int("last_step", last_step, FieldKind::State); }

void TutorialScript::AdvanceTutorial(TUTORIAL_STEP step) { last_step = static_cast<int32_t>(step); }

}  // namespace lagoon
