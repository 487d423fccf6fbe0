// TutorialScript: the tutorial's steps, their panels and buttons, the resume from the saved
// milestones, and the bobbing arrows.
#include "game/ui/TutorialScript.h"

#include <array>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ManagerScript.h"
#include "game/ui/CommandScript.h"
#include "game/util/IndexCheck.h"

namespace lagoon {

namespace {

constexpr int32_t kDoneFlag = 3;
constexpr int32_t kLastStep = 8;
constexpr double kFirstPanelDelay = 2.0;  // the dolphin's entrance is over by then
constexpr double kNextPanelDelay = 1.0;   // a moment to see what the step just did
constexpr float kBobSeconds = 0.5f;
constexpr int32_t kRingPanel = 5;         // "throw through the ring": its arrow follows the ring
constexpr float kRingArrowRaise = 128.0f;
constexpr float kRingArrowBob = 64.0f;

// Where each panel's arrow bobs between, in its parent's units; panel 5 follows the ring.
struct ArrowBob {
  bool animated;
  float from_y;
  float to_y;
};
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

TutorialScript::TutorialScript() : Tutorial(kPanelCount) {}

void TutorialScript::Start() {
  if (ms->GetTutorialFlag(kDoneFlag)) {
    TutorialParent->SetActive(false);
    TutorialStep = kLastStep;
    return;
  }
  TutorialStep = 0;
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
               ShowPanel(TutorialStep);
               commandsc->SetButtonTutorial(static_cast<TUTORIAL_STEP>(TutorialStep));
             })
      .AddTo(*this);
  SetTutorialArrowAnimation();
}

Status TutorialScript::AdvanceTutorial(int32_t step) {
  if (Status ok = CheckIndex(*this, "AdvanceTutorial", step, 0, kLastStep); !ok) return ok;
  if (!TutorialParent->ActiveInHierarchy()) return {};  // complete
  if (step == kLastStep) {
    (void)ms->SetTutorialFlag(kDoneFlag, true);  // in range: cannot fail
    TutorialParent->SetActive(false);
    return {};
  }
  if (TutorialStep >= step) return {};  // never backwards, and a step only once
  TutorialStep = step;
  HideAllPanels();
  GetScene().Timers().Timer(kNextPanelDelay, [this] { ShowPanel(TutorialStep); }).AddTo(*this);
  for (size_t flag = 0; flag < kResumeSteps.size(); ++flag) {
    if (step > kResumeSteps[flag] - 1) (void)ms->SetTutorialFlag(static_cast<int32_t>(flag), true);
  }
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
  arrow->SetPosition(Vec3(screen.x, screen.y, 0.0f));
  RectTransform* rect = arrow->GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const float over_ring = rect->AnchoredPosition().y + kRingArrowRaise;
  ring_arrow_bob_ = Bob(*arrow, over_ring, over_ring + kRingArrowBob);
}

void TutorialScript::SetTutorialArrowAnimation() {
  for (int32_t panel = 0; panel < kPanelCount; ++panel) {
    const ArrowBob& bob = kArrowBobs[static_cast<size_t>(panel)];
    if (!bob.animated) continue;
    if (GameObject* arrow = Arrow(panel)) Bob(*arrow, bob.from_y, bob.to_y);
  }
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

GameObject* TutorialScript::Arrow(int32_t panel) const {
  const Handle<GameObject>& owner = Tutorial[static_cast<size_t>(panel)];
  return owner ? owner->FindChild("Arrow") : nullptr;
}

}  // namespace lagoon
