// ButtonWhistleScript: the whistle sub-menu, the trick locks and their badges, and the six
// commands.
#include "game/ui/ButtonWhistleScript.h"

#include "engine/audio/audio.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/CommandScript.h"
#include "game/util/IndexCheck.h"

namespace lagoon {

namespace {

// The whistle button toggles a sub-menu of six commands, each locked until the shared friend
// points reach its threshold. CheckButtonCommand writes the locks into the buttons and their
// badges, at start and again at each opening; the dump reads them back from those same objects, so
// no separate lock state is kept. A chosen command starts the dolphin's action, raises its
// counter, closes the menu and turns the command buttons off. Opening the menu and giving a
// command also move the tutorial on.
constexpr int32_t kHighlightSize = 256;
constexpr int32_t kWhistleStep = 7;     // the tutorial's "open the whistle menu"
constexpr int32_t kTutorialDone = 8;    // and its end: a trick given

using ACTION = DolphinScript::ACTION_TYPE;

// Per command: the trick and the counter it raises.
struct Trick {
  ACTION action;
  // A member pointer, so one call in ClickButtonWhistleSub serves all six counters.
  void (ManagerScript::*count)(int32_t);
};
// The position is the command's number, shared with ButtonCommand and OpenFriendPoint, so
// reordering one means reordering all three. The action's own number need not match it: command 4
// gives SWIM_TYPE2 and raises SetTotalWhistle4.
constexpr std::array<Trick, ButtonWhistleScript::kCommandCount> kTricks{{
    {ACTION::SWIM_TYPE0, &ManagerScript::SetTotalWhistle0},
    {ACTION::SWIM_TYPE1, &ManagerScript::SetTotalWhistle1},
    {ACTION::ROTATE_TYPE0, &ManagerScript::SetTotalWhistle2},
    {ACTION::JUMP_TYPE0, &ManagerScript::SetTotalWhistle3},
    {ACTION::SWIM_TYPE2, &ManagerScript::SetTotalWhistle4},
    {ACTION::JUMP_TYPE1, &ManagerScript::SetTotalWhistle5},
}};

// Found by child name, so renaming that child in the scene loses the badge. An unbound command
// gives nullptr, which callers take as no badge.
GameObject* Badge(const Handle<GameObject>& command) {
  return command ? command->FindChild("OpenFriendPoint") : nullptr;
}

Text* BadgeLabel(const Handle<GameObject>& command) {
  GameObject* point = command ? command->FindChild("OpenFriendPoint/Point") : nullptr;
  return point != nullptr ? point->GetComponent<Text>() : nullptr;
}

// The trick's name, a Text child under the icon.
Text* NameLabel(const Handle<GameObject>& command) {
  GameObject* name = command ? command->FindChild("Name") : nullptr;
  return name != nullptr ? name->GetComponent<Text>() : nullptr;
}

}  // namespace

ButtonWhistleScript::ButtonWhistleScript() : ButtonCommand(kCommandCount) {}

void ButtonWhistleScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "dolphin", dolphin);
  ReferenceField(fields, "ButtonWhistle", ButtonWhistle);
  ReferenceField(fields, "ButtonWhistleSub", ButtonWhistleSub);
  ReferenceListField(fields, "ButtonCommand", ButtonCommand);
  ReferenceField(fields, "commandsc", commandsc);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_whistle", se_whistle, FieldKind::Setting);
  // Fixed thresholds and what the buttons show now: for the dump, never loaded.
  static constexpr std::array<std::string_view, kCommandCount> kThresholdNames{
      "OpenFriendPoint0", "OpenFriendPoint1", "OpenFriendPoint2",
      "OpenFriendPoint3", "OpenFriendPoint4", "OpenFriendPoint5"};
  for (size_t i = 0; i < OpenFriendPoint.size(); ++i) {
    // The visitor gets a local copy, not the fixed threshold itself.
    int32_t threshold = OpenFriendPoint[i];
    fields.Int(kThresholdNames[i], threshold, FieldKind::State);
  }
  std::array<bool, kCommandCount> locked{};
  std::vector<std::string> badges(kCommandCount);
  for (size_t i = 0; i < locked.size(); ++i) {
    locked[i] = CommandLocked(i);
    badges[i] = BadgeText(i);
  }
  fields.BoolArray("CommandLocked", locked, FieldKind::State);
  StringListField(fields, "BadgeText", badges, FieldKind::State);
}

void ButtonWhistleScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<ButtonWhistleScript>()
      .Operation("ClickButtonWhistle", &ButtonWhistleScript::ClickButtonWhistle)
      .Operation("CheckButtonCommand", &ButtonWhistleScript::CheckButtonCommand)
      .Operation("ClickButtonWhistleSub", &ButtonWhistleScript::ClickButtonWhistleSub)
      .Operation("CloseWhistleSub", &ButtonWhistleScript::CloseWhistleSub);
}

void ButtonWhistleScript::Start() { CheckButtonCommand(); }

void ButtonWhistleScript::CheckButtonCommand() {
  // Stops at the shorter list, so a scene that binds fewer commands than there are thresholds
  // still works.
  for (size_t i = 0; i < OpenFriendPoint.size() && i < ButtonCommand.size(); ++i) {
    const Handle<GameObject>& command = ButtonCommand[i];
    if (!command) continue;
    // Reaching the threshold is enough: at a threshold of 50, 49 points keep the command locked
    // and 50 open it.
    const bool open = ManagerScript::friend_point >= OpenFriendPoint[i];
    // This flag is the lock that CommandLocked reports.
    if (Button* button = command->GetComponent<Button>()) button->interactable = open;
    GameObject* badge = Badge(command);
    if (badge != nullptr) badge->SetActive(!open);
    // An opened command's label keeps its old number; the badge above it is hidden, and BadgeText
    // then returns an empty string.
    if (open) continue;
    if (Text* label = BadgeLabel(command)) label->text = std::to_string(OpenFriendPoint[i]);
  }
}

void ButtonWhistleScript::ClickButtonWhistle() {
  ms->ClickMenuButton(ManagerScript::SELECT_MENU::WHISTLE, ButtonWhistle->Position(), kHighlightSize);
  (void)ms->ChangeThrowType(ManagerScript::THROW_TYPE::NON);  // in range: cannot fail
  // The menu click and the throw type change above run on closing too, so a second press still
  // leaves the whistle as the selected command.
  if (ButtonWhistleSub->ActiveSelf()) {
    ButtonWhistleSub->SetActive(false);
    (void)ms->CloseTutorial(kWhistleStep);  // valid steps: these cannot fail
    return;
  }
  ButtonWhistleSub->SetActive(true);
  // Friend points may have risen since the last check, so the locks are worked out afresh for each
  // opening.
  CheckButtonCommand();
  (void)ms->AdvanceTutorial(kWhistleStep);
}

Status ButtonWhistleScript::ClickButtonWhistleSub(int32_t type) {
  // An unknown command still blows the whistle and closes the menu, as a real one would.
  const Status known = CheckIndex(*this, "ClickButtonWhistleSub", type, 0, kCommandCount - 1);
  // Only the trick and its counter depend on a known type; the index into kTricks is in range only
  // inside this block.
  if (known) {
    const Trick& trick = kTricks[static_cast<size_t>(type)];
    dolphin->SetActionMove(trick.action);
    (ms.Get()->*trick.count)(1);
  }
  if (ms->GetSoundMuteFlag() == 0) audiosource->PlayOneShot(se_whistle);
  CloseWhistleSub();
  commandsc->ButtonState(false);  // back on when the dolphin is at rest again
  (void)ms->AdvanceTutorial(kTutorialDone);
  // The check's result is returned last, so a caller still learns of an unknown type after the
  // shared steps have run.
  return known;
}

void ButtonWhistleScript::CloseWhistleSub() { ButtonWhistleSub->SetActive(false); }

bool ButtonWhistleScript::CommandLocked(size_t i) const {
  // A slot out of range, an unbound handle and an object without a Button all end as nullptr, and
  // so count as locked.
  const Button* button = i < ButtonCommand.size() && ButtonCommand[i] ? ButtonCommand[i]->GetComponent<Button>() : nullptr;
  return button == nullptr || !button->interactable;
}

std::string ButtonWhistleScript::BadgeText(size_t i) const {
  if (i >= ButtonCommand.size()) return {};
  const GameObject* badge = Badge(ButtonCommand[i]);
  const Text* label = BadgeLabel(ButtonCommand[i]);
  // The badge's own active flag decides, not the label's text, which stays filled after the
  // command opens.
  return badge != nullptr && badge->ActiveSelf() && label != nullptr ? label->text : std::string();
}

std::string ButtonWhistleScript::CommandName(size_t i) const {
  // An index past the list, an unbound command or a missing name child gives an empty string.
  const Text* label = i < ButtonCommand.size() ? NameLabel(ButtonCommand[i]) : nullptr;
  return label != nullptr ? label->text : std::string();
}

}  // namespace lagoon
