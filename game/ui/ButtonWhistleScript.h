// ButtonWhistleScript: the whistle command, its sub-menu of six tricks, and the locks that
// keep each trick closed until the friend points reach its threshold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class AudioSource;
class CommandScript;
class ComponentRegistry;
class DolphinScript;
class ManagerScript;

class ButtonWhistleScript : public Component {
  LAGOON_COMPONENT(ButtonWhistleScript)

 public:
  static constexpr int kCommandCount = 6;

  ButtonWhistleScript();
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;

  void ClickButtonWhistle();                   // opens the sub-menu, or closes it
  void CheckButtonCommand();                   // locks and unlocks the six tricks by friend points
  Status ClickButtonWhistleSub(int32_t type);  // 0 to 5; any other type is logged, starts no trick
  void CloseWhistleSub();

  // Whether command `i` is locked now, and the text its badge shows ("" without a badge).
  bool CommandLocked(size_t i) const;
  std::string BadgeText(size_t i) const;
  // The trick's name under its icon, in the language shown ("" without one).
  std::string CommandName(size_t i) const;

  Handle<ManagerScript> ms;
  Handle<DolphinScript> dolphin;
  Handle<GameObject> ButtonWhistle;
  Handle<GameObject> ButtonWhistleSub;
  std::vector<Handle<GameObject>> ButtonCommand;
  // Friend points each trick needs: fixed, each twice the one before.
  const std::array<int32_t, kCommandCount> OpenFriendPoint{100, 200, 400, 800, 1600, 3200};
  Handle<CommandScript> commandsc;
  Handle<AudioSource> audiosource;
  std::string se_whistle;
};

}  // namespace lagoon
