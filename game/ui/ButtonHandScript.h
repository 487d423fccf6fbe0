// ButtonHandScript: the hand command and the hand cursor that follows the finger while the
// player strokes the dolphin.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Canvas;
class ComponentRegistry;
class ManagerScript;

class ButtonHandScript : public Component {
  LAGOON_COMPONENT(ButtonHandScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  void ClickButtonHand();
  void DolphinStrokeHand();     // the cursor goes under the current pointer
  void HandObjView(bool flag);  // shows or hides the cursor

  Handle<ManagerScript> ms;
  Handle<GameObject> ButtonHand;
  Handle<GameObject> HandObj;
  Handle<Canvas> canvas;
};

}  // namespace lagoon
