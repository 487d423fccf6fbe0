// TutorialScript: the tutorial's steps, their panels and buttons, the resume from the saved
// milestones, and the bobbing arrows.
#include "game/ui/TutorialScript.h"

#include <array>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/CommandScript.h"
#include "game/util/IndexCheck.h"

namespace lagoon {

namespace {

// Flags 0 to 2 keep the milestones in kResumeSteps; this one, the fourth, keeps the end.
constexpr int32_t kDoneFlag = 3;
constexpr int32_t kLastStep = 8;
constexpr double kFirstPanelDelay = 2.0;  // the dolphin's entrance is over by then
constexpr double kNextPanelDelay = 1.0;   // a moment to see what the step just did
// One way only: with the yoyo loop a full down-and-up cycle takes 1 second.
constexpr float kBobSeconds = 0.5f;
constexpr int32_t kRingPanel = 5;         // "throw through the ring": its arrow follows the ring
constexpr float kRingArrowRaise = 128.0f;
constexpr float kRingArrowBob = 64.0f;
constexpr int32_t kWaterPanel = 1;        // "now tap the water": the water before the mouth
constexpr int32_t kDolphinPanel = 3;      // "stroke the dolphin"
constexpr int32_t kToyPanel = 4;          // the toy button, then the first toy once they show
constexpr float kDolphinArrowRaise = 0.15f;  // on its back, where a stroke starts

// Where each panel's arrow bobs between, in its parent's units; panel 5 follows the ring.
struct ArrowBob {
  bool animated;
  float from_y;
  float to_y;
};
// Indexed by panel, so the order and the count must match the Tutorial list. AimArrow also reads
// these values: it needs the midpoint of the bob, 372 for a bob from 340 to 404. Panel 7 bobs
// downwards, from -167 to -231.
constexpr std::array<ArrowBob, TutorialScript::kPanelCount> kArrowBobs{{
    {true, 340.0f, 404.0f},
    {true, 115.0f, 179.0f},
    {true, 340.0f, 404.0f},
    {true, 115.0f, 179.0f},
    {true, 340.0f, 404.0f},
    {false, 0.0f, 0.0f},
    {true, 340.0f, 404.0f},
    {true, -167.0f, -231.0f},
}};

// The milestone each flag keeps: flag i is set once the tutorial passes step 2i + 1, and a
// restart resumes at step 2i + 2.
constexpr std::array<int32_t, 3> kResumeSteps{2, 4, 6};

}  // namespace

// The list starts with kPanelCount empty handles. Arrow and PanelShows index it without a bounds
// check, so it must never hold fewer entries than that.
TutorialScript::TutorialScript() : Tutorial(kPanelCount) {}

void TutorialScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "TutorialParent", TutorialParent);
  ReferenceListField(fields, "Tutorial", Tutorial);
  ReferenceField(fields, "commandsc", commandsc);
  fields.Int("TutorialStep", TutorialStep, FieldKind::State);
}

void TutorialScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<TutorialScript>()
      .Operation("AdvanceTutorial", &TutorialScript::AdvanceTutorial)
      .Operation("CloseTutorial", &TutorialScript::CloseTutorial);
}

// The anchors are recorded first, before LateUpdate can move any of them. A finished tutorial then
// hides everything and takes step 8, at which LateUpdate and SetPointPos return at once.
void TutorialScript::Start() {
  for (int32_t panel = 0; panel < kPanelCount; ++panel) {
    if (GameObject* arrow = Arrow(panel)) {
      // Only the minimum anchor is kept, and UnaimArrow writes it to both anchors, so an arrow's
      // two anchors must coincide in the scene.
      if (auto* rect = arrow->GetComponent<RectTransform>()) scene_anchors_[static_cast<size_t>(panel)] = rect->AnchorMin();
    }
  }
  if (ms->GetTutorialFlag(kDoneFlag)) {
    TutorialParent->SetActive(false);
    TutorialStep = kLastStep;
    return;
  }
  TutorialStep = 0;
  // Looks from the highest flag down, so the furthest milestone wins: with flags 0 and 1 set it
  // stops at flag 1 and resumes at step 4. Testing before the decrement ends the unsigned counter
  // at 0 without wrapping. With no flag set the step stays 0.
  for (size_t flag = kResumeSteps.size(); flag-- > 0;) {
    if (ms->GetTutorialFlag(static_cast<int32_t>(flag))) {
      TutorialStep = kResumeSteps[flag];
      break;
    }
  }
  HideAllPanels();
  GetScene()
      .Timers()
      .Timer(kFirstPanelDelay,
             [this] {
               // The step is read when the timer fires, not when it is started, so an advance
               // during the delay shows the newer panel here, not the one resumed at.
               ShowPanel(TutorialStep);
               commandsc->SetButtonTutorial(static_cast<TUTORIAL_STEP>(TutorialStep));
             })
      .AddTo(*this);
  SetTutorialArrowAnimation();
}

Status TutorialScript::AdvanceTutorial(int32_t step) {
  if (Status ok = CheckIndex(*this, "AdvanceTutorial", step, 0, kLastStep); !ok) return ok;
  if (!TutorialParent->ActiveInHierarchy()) return {};  // complete
  // The end is accepted from whichever step is current. TutorialStep keeps its old value here, so
  // for the rest of this run the flag and the inactive parent mark the end; SetPointPos tests the
  // flag as well as the step for that reason.
  if (step == kLastStep) {
    (void)ms->SetTutorialFlag(kDoneFlag, true);  // in range: cannot fail
    TutorialParent->SetActive(false);
    return {};
  }
  // A repeated or older request counts as success and changes nothing. Steps may be skipped: going
  // from 2 straight to 5 is accepted.
  if (TutorialStep >= step) return {};  // never backwards, and a step only once
  TutorialStep = step;
  HideAllPanels();
  // Reading the step late matters when two advances come within a second: with step 2 at 0 s and
  // step 3 at 0.5 s, both timers show panel 3, and panel 2 does not appear over it.
  GetScene().Timers().Timer(kNextPanelDelay, [this] { ShowPanel(TutorialStep); }).AddTo(*this);
  for (size_t flag = 0; flag < kResumeSteps.size(); ++flag) {
    // Sets each milestone reached so far, also those jumped over. Step 5 passes the tests for 2
    // and 4 but not for 6, so flags 0 and 1 are set and a restart resumes at step 4.
    if (step > kResumeSteps[flag] - 1) (void)ms->SetTutorialFlag(static_cast<int32_t>(flag), true);
  }
  // The buttons change at once, while the panel waits for its delay.
  commandsc->SetButtonTutorial(static_cast<TUTORIAL_STEP>(TutorialStep));
  return {};
}

Status TutorialScript::CloseTutorial(int32_t step) {
  const auto panels = static_cast<int64_t>(Tutorial.size());
  if (Status ok = CheckIndex(*this, "CloseTutorial", step, 0, panels - 1); !ok) return ok;
  if (GameObject* panel = Tutorial[static_cast<size_t>(step)].Get()) panel->SetActive(false);
  return {};
}

void TutorialScript::SetPointPos(Vec3 pointpos) {
  if (ms->GetTutorialFlag(kDoneFlag) || TutorialStep == kLastStep) return;
  GameObject* arrow = Arrow(kRingPanel);
  const Camera* camera = Camera::Main(GetScene());
  if (arrow == nullptr || camera == nullptr) return;
  // The bob over the last ring gives way: two would drag the arrow between the rings.
  ring_arrow_bob_.Kill();
  const Vec3 screen = camera->WorldToScreenPoint(pointpos);
  // The screen point is used directly as a UI position, so the UI's world units must be screen
  // pixels. AimArrow relies on the same.
  arrow->SetPosition(Vec3(screen.x, screen.y, 0.0f));
  RectTransform* rect = arrow->GetComponent<RectTransform>();
  if (rect == nullptr) return;
  // Must be read after the move: it turns the ring's place into the arrow's own anchored units. A
  // value of 300 gives a bob from 428 to 492.
  const float over_ring = rect->AnchoredPosition().y + kRingArrowRaise;
  ring_arrow_bob_ = Bob(*arrow, over_ring, over_ring + kRingArrowBob);
}

// Call it once: the tweens are not kept, so a second call would put a second endless bob on each
// arrow. Panel 5 is passed over because SetPointPos starts its bob.
void TutorialScript::SetTutorialArrowAnimation() {
  for (int32_t panel = 0; panel < kPanelCount; ++panel) {
    const ArrowBob& bob = kArrowBobs[static_cast<size_t>(panel)];
    if (!bob.animated) continue;
    if (GameObject* arrow = Arrow(panel)) Bob(*arrow, bob.from_y, bob.to_y);
  }
}

void TutorialScript::LateUpdate() {
  if (TutorialStep == kLastStep) return;
  const Camera* camera = Camera::Main(GetScene());
  if (camera == nullptr || !ms || !ms->dolphin) return;
  const GameObject& dolphin = ms->dolphin->Owner();
  if (PanelShows(kWaterPanel)) {
    const GameObject* mouth = dolphin.FindChild("MouthPos");
    const GameObject* water = GetScene().FindByName("WaterSurface");
    const Vec3 at = mouth != nullptr ? mouth->Position() : dolphin.Position();
    Vec3 towards = camera->Owner().Position() - at;
    // Flattened so that the offset runs along the water. With the camera straight above, almost
    // nothing is left, and normalising that would divide by zero.
    towards.y = 0.0f;
    if (glm::length(towards) > 1e-4f) towards = glm::normalize(towards);
    Vec3 before = at + towards * kWaterBeforeMouth;
    // Without a water object the point stays at the mouth's height.
    if (water != nullptr) before.y = water->Position().y;
    AimArrow(kWaterPanel, Vec2(camera->WorldToScreenPoint(before)));
  }
  if (PanelShows(kDolphinPanel)) {
    AimArrow(kDolphinPanel, Vec2(camera->WorldToScreenPoint(dolphin.Position() + Vec3(0.0f, kDolphinArrowRaise, 0.0f))));
  }
  if (PanelShows(kToyPanel) && commandsc && !commandsc->ButtonToySub.empty() && commandsc->ButtonToySub[0]) {
    GameObject& first_toy = commandsc->ButtonToySub[0]->Owner();
    const RectTransform* toy_rect = first_toy.GetComponent<RectTransform>();
    // The arrow points at the first toy only while that toy is visible; otherwise it returns to
    // its scene position.
    if (first_toy.ActiveInHierarchy() && toy_rect != nullptr) {
      const std::array<Vec3, 4> corners = toy_rect->WorldCorners();
      AimArrow(kToyPanel, Vec2(corners[0] + corners[2]) * 0.5f);
    } else {
      UnaimArrow(kToyPanel);
    }
  }
}

// Corrects the arrow by the distance between its point and the target, measured afresh on each
// call. It moves the anchors because the bob tween keeps writing the anchored y and would
// overwrite a change made there.
void TutorialScript::AimArrow(int32_t panel, Vec2 screen_target) {
  GameObject* arrow = Arrow(panel);
  RectTransform* rect = arrow != nullptr ? arrow->GetComponent<RectTransform>() : nullptr;
  const RectTransform* parent = arrow != nullptr && arrow->Parent() != nullptr
                                    ? arrow->Parent()->GetComponent<RectTransform>()
                                    : nullptr;
  if (rect == nullptr || parent == nullptr) return;
  const ArrowBob& bob = kArrowBobs[static_cast<size_t>(panel)];
  const std::array<Vec3, 4> corners = rect->WorldCorners();
  const std::array<Vec3, 4> area = parent->WorldCorners();
  const Vec2 area_size = Vec2(area[2] - area[0]);
  // Written as negated comparisons so that NaN is turned away too; a zero size would break the
  // divisions below.
  if (!(area_size.x > 0.0f) || !(area_size.y > 0.0f)) return;
  const Vec2 bottom = Vec2(corners[0] + corners[3]) * 0.5f;
  const Vec2 top = Vec2(corners[1] + corners[2]) * 0.5f;
  // The bob moves the arrow up its parent; the parent's world height over its own gives the
  // world length of one of its units.
  const float unit = area_size.y / parent->Rect().size.y;
  // Takes the bob's current phase out of the measurement, so the aim does not chase the bob. For
  // panel 1 the midpoint is 147; at y 130 this gives 17.
  const float to_midway = (bob.from_y + bob.to_y) * 0.5f - rect->AnchoredPosition().y;
  const Vec2 tip_midway = bottom + (top - bottom) * kArrowTip + Vec2(0.0f, to_midway * unit);
  // Anchors are fractions of the parent, so 108 pixels across a parent 1080 wide becomes 0.1.
  const Vec2 shift = (screen_target - tip_midway) / area_size;
  if (!std::isfinite(shift.x) || !std::isfinite(shift.y)) return;
  if (glm::length(shift) < 1e-6f) return;  // already there
  // Both anchors get the same shift, which keeps the distance between them.
  rect->SetAnchorMin(rect->AnchorMin() + shift);
  rect->SetAnchorMax(rect->AnchorMax() + shift);
}

void TutorialScript::UnaimArrow(int32_t panel) {
  GameObject* arrow = Arrow(panel);
  RectTransform* rect = arrow != nullptr ? arrow->GetComponent<RectTransform>() : nullptr;
  const Vec2 anchor = scene_anchors_[static_cast<size_t>(panel)];
  if (rect == nullptr || rect->AnchorMin() == anchor) return;
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
}

// False for an empty handle, and also when the panel itself is active under an inactive parent.
bool TutorialScript::PanelShows(int32_t panel) const {
  const Handle<GameObject>& owner = Tutorial[static_cast<size_t>(panel)];
  return owner && owner->ActiveInHierarchy();
}

void TutorialScript::HideAllPanels() {
  for (const Handle<GameObject>& panel : Tutorial) {
    if (panel) panel->SetActive(false);
  }
}

void TutorialScript::ShowPanel(int32_t step) {
  if (step < 0 || step >= static_cast<int32_t>(Tutorial.size())) return;  // step 8 has none
  if (GameObject* panel = Tutorial[static_cast<size_t>(step)].Get()) panel->SetActive(true);
}

// Puts the arrow at from_y at once, then swings it between the two heights. Without a
// RectTransform it returns an empty Tween.
Tween TutorialScript::Bob(GameObject& arrow, float from_y, float to_y) {
  RectTransform* rect = arrow.GetComponent<RectTransform>();
  if (rect == nullptr) return {};
  rect->SetAnchoredPosition(Vec2(rect->AnchoredPosition().x, from_y));
  // Only y moves: x stays wherever the arrow is put, also when it is put anew meanwhile.
  const Handle<RectTransform> bobbed(rect);
  return GetScene()
      .Tweens()
      .Float(from_y, to_y, kBobSeconds,
             [bobbed](float y) {
               if (RectTransform* r = bobbed.Get()) r->SetAnchoredPosition(Vec2(r->AnchoredPosition().x, y));
             })
      .SetLoops(-1, LoopType::Yoyo)
      .SetLink(arrow);
}

// Null when the panel's handle is empty or it has no such child, so callers must test the result.
// `panel` must be 0 to 7.
GameObject* TutorialScript::Arrow(int32_t panel) const {
  const Handle<GameObject>& owner = Tutorial[static_cast<size_t>(panel)];
  return owner ? owner->FindChild("Arrow") : nullptr;
}

}  // namespace lagoon
