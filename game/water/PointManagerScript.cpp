// PointManagerScript: the target ring for toys.
#include "game/water/PointManagerScript.h"

#include <algorithm>


namespace lagoon {

// The ring's look, its level steps and the toy it reports arrive with toy play.
void PointManagerScript::SetPoint() { shown = true; }
void PointManagerScript::HidePoint() { shown = false; }
void PointManagerScript::ReduceLvTimer() { LvTimer = std::max(0.0f, LvTimer - 0.1f); }
void PointManagerScript::HideAvoidArea() {}

}  // namespace lagoon
