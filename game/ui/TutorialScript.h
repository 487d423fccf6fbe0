// TutorialScript: leads a first-time player through the four commands, one instruction panel
// at a time, enabling only the buttons the player has reached. The game asks it for a step
// at each milestone; it only ever moves forward. Three milestones and the end are kept in the
// manager's tutorial flags, so an interrupted tutorial resumes at the last one. Arrows whose
// target is in the water (the water before the dolphin, the dolphin) or moves with the toy
// choice are kept aimed at it every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

class CommandScript;
class ComponentRegistry;
class ManagerScript;

class TutorialScript : public Component {
  LAGOON_COMPONENT(TutorialScript)

 public:
  // The named steps; 1, 3 and 5 are steps too, without names.
  enum class TUTORIAL_STEP : int32_t { INIT = 0, FOOD = 2, HAND = 4, TOY = 6, WHISTLE = 7, ALL = 8 };
  static constexpr int kPanelCount = 8;  // one per step 0 to 7; step 8 shows none
  // Where the arrow's point lies up its picture, from the bottom edge (tutorial_arrow.png).
  static constexpr float kArrowTip = 20.0f / 256.0f;
  // How far before the mouth, towards the camera, the water step's arrow points: a fish
  // thrown there is eaten, and it is open water, clear of the dolphin.
  static constexpr float kWaterBeforeMouth = 0.55f;

  TutorialScript();
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;
  void LateUpdate() override;  // aims the arrows that follow the scene

  // A request for `step`; never goes back. A step outside 0 to 8 is logged and refused.
  Status AdvanceTutorial(int32_t step);
  // Hides panel `step` (0 to 7; any other is logged and refused); the step stays.
  Status CloseTutorial(int32_t step);
  void SetPointPos(Vec3 pointpos);          // panel 5's arrow over this world point
  void SetTutorialArrowAnimation();         // the arrows' bobbing

  Handle<ManagerScript> ms;
  Handle<GameObject> TutorialParent;
  std::vector<Handle<GameObject>> Tutorial;  // the panels; each has a child "Arrow"
  Handle<CommandScript> commandsc;
  int32_t TutorialStep = 0;

 private:
  void HideAllPanels();
  void ShowPanel(int32_t step);
  Tween Bob(GameObject& arrow, float from_y, float to_y);  // endless, y only
  GameObject* Arrow(int32_t panel) const;
  // Moves the arrow's anchors so that its point, halfway through its bob, lies on this
  // screen point; the bob itself is left as it is.
  void AimArrow(int32_t panel, Vec2 screen_target);
  void UnaimArrow(int32_t panel);            // back to where the scene put it
  bool PanelShows(int32_t panel) const;

  std::array<Vec2, kPanelCount> scene_anchors_{};  // each arrow's anchor as the scene put it

  Tween ring_arrow_bob_;  // panel 5's arrow over the ring shown last
};

}  // namespace lagoon
