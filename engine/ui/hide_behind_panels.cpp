// HideBehindPanels: whether a panel that hides the object is open.
#include "engine/ui/hide_behind_panels.h"

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace lagoon {

// Works the answer out afresh on each call: HiddenBehindPanel climbs from the object towards the
// root and stops at the first component whose Hides finds an open panel.
void HideBehindPanels::DescribeFields(FieldVisitor& fields) { ReferenceListField(fields, "panels", panels); }

bool HideBehindPanels::Hides() const {
  if (!Enabled()) return false;
  for (const Handle<GameObject>& panel : panels) {
    // Unset handles are skipped, so an empty list hides nothing.
    if (panel && panel->ActiveInHierarchy()) return true;
  }
  return false;
}

bool HiddenBehindPanel(const GameObject& object) {
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (const auto* hide = at->GetComponent<HideBehindPanels>(); hide != nullptr && hide->Hides()) return true;
  }
  return false;
}

}  // namespace lagoon
