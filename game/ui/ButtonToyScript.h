// ButtonToyScript: the toy command, its sub-menu (ball, swim ring, wave) and the toy chosen
// last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class ComponentRegistry;
class ManagerScript;
class PointManagerScript;
class WaveScript;

class ButtonToyScript : public Component {
  LAGOON_COMPONENT(ButtonToyScript)

 public:
  ButtonToyScript();
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  void ClickButtonToy();
  Status ClickButtonToySub(int32_t type);  // 0 ball, 1 swim ring; any other type is logged
  void ClickButtonWave();
  void CloseToySub();

  Handle<ManagerScript> ms;
  Handle<GameObject> ButtonToy;
  Handle<GameObject> ButtonToySub;
  Handle<WaveScript> Wave;
  Handle<PointManagerScript> Point;
  std::vector<std::string> ButtonToySprite0;  // per toy: normal, highlighted and selected
  std::vector<std::string> ButtonToySprite1;  // per toy: pressed
  std::vector<std::string> ButtonToySprite2;  // per toy: disabled
  int32_t ToyType = 0;

 private:
  void ChangeThrowTypeForToy();
};

}  // namespace lagoon
