// CollectionScript: the unlocking rules, the next item due, the items' names, and opening and
// closing the book.
#include "game/ui/CollectionScript.h"

#include <iterator>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/ManagerScript.h"
#include "game/localisation/LocalizeScript.h"
#include "game/ui/CollectionItemScript.h"
#include "game/util/IndexCheck.h"

namespace lagoon {

namespace {

constexpr int32_t kTutorialCompleteFlag = 3;  // item 0 is the tutorial's reward
const Vec4 kOwnedColor{1.0f, 1.0f, 1.0f, 1.0f};       // the picture in its own colours
const Vec4 kSilhouetteColor{0.0f, 0.0f, 0.0f, 0.5f};  // a dark shape of it

// An item earned by a play counter reaching a threshold.
struct CounterCondition {
  int32_t (ManagerScript::*counter)() const;
  int32_t at_least;
};

// Items 1 to 15, tested in this order after item 0.
constexpr CounterCondition kCounterConditions[] = {
    {&ManagerScript::GetFoodRunout, 11},  // more than 10 run-outs
    {&ManagerScript::GetTotalFood, 100},
    {&ManagerScript::GetTotalFood, 500},
    {&ManagerScript::GetTotalFood, 1000},
    {&ManagerScript::GetTotalTouch, 100},
    {&ManagerScript::GetTotalBall, 100},
    {&ManagerScript::GetTotalSwimring, 100},
    {&ManagerScript::GetTotalWave, 100},
    {&ManagerScript::GetTotalWhistle0, 100},
    {&ManagerScript::GetTotalWhistle1, 100},
    {&ManagerScript::GetTotalWhistle2, 100},
    {&ManagerScript::GetTotalWhistle3, 100},
    {&ManagerScript::GetTotalWhistle4, 100},
    {&ManagerScript::GetTotalWhistle5, 100},
    {&ManagerScript::GetTotalAppLaunch, 100},
};
static_assert(std::size(kCounterConditions) == CollectionScript::kItemCount - 1);

const CollectionItemScript* SlotOf(const std::vector<Handle<CollectionItemScript>>& items, int32_t id) {
  const auto index = static_cast<size_t>(id);
  return index < items.size() ? items[index].Get() : nullptr;
}

// The picture of slot `id` (0 to 15), or nullptr when the scene gives it none.
Image* PictureOf(const std::vector<Handle<CollectionItemScript>>& items, int32_t id) {
  const CollectionItemScript* slot = SlotOf(items, id);
  return slot != nullptr ? slot->Owner().GetComponent<Image>() : nullptr;
}

// The name label of slot `id`, or nullptr when the scene gives it none.
GameObject* NameLabelOf(const std::vector<Handle<CollectionItemScript>>& items, int32_t id) {
  const CollectionItemScript* slot = SlotOf(items, id);
  return slot != nullptr ? slot->ItemName.Get() : nullptr;
}

// The object that writes a label's name: the label itself, or its child "Text" inset from
// the label's rounded ends.
const GameObject* NameTextOf(const GameObject* label) {
  if (label == nullptr || label->GetComponent<Text>() != nullptr) return label;
  return label->FindChild("Text");
}

}  // namespace

CollectionScript::CollectionScript() : Item(kItemCount) {}

void CollectionScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  ReferenceField(fields, "CollectionObj", CollectionObj);
  ReferenceListField(fields, "Item", Item);
  fields.Int("NewCollection", NewCollection, FieldKind::State);
  ReferenceField(fields, "CountText", CountText);
}

void CollectionScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<CollectionScript>()
      .Operation("GetCollection", &CollectionScript::GetCollection)
      .Operation("PushCollectionButton", &CollectionScript::PushCollectionButton)
      .Operation("PushCollectionCloseButton", &CollectionScript::PushCollectionCloseButton);
}

int32_t CollectionScript::ConditionsCheck() {
  NewCollection = -1;
  const ManagerScript& manager = *ms;
  if (manager.GetTutorialFlag(kTutorialCompleteFlag) && !manager.GetConditionsFlag(0)) {
    NewCollection = 0;  // always first once earned, whatever else is due
    return NewCollection;
  }
  for (int32_t id = 1; id < kItemCount; ++id) {
    const CounterCondition& condition = kCounterConditions[id - 1];
    if ((manager.*condition.counter)() >= condition.at_least && !manager.GetConditionsFlag(id)) {
      NewCollection = id;
      break;
    }
  }
  return NewCollection;
}

Status CollectionScript::GetCollection(int32_t id) {
  if (Status ok = CheckIndex(*this, "GetCollection", id, 0, kItemCount - 1); !ok) return ok;
  return ms->SetConditionsFlag(id, true);
}

std::string CollectionScript::GetCollectionSprite(int32_t id) const {
  if (!CheckIndex(*this, "GetCollectionSprite", id, 0, kItemCount - 1)) return {};
  const Image* picture = PictureOf(Item, id);
  return picture != nullptr ? picture->sprite : std::string();
}

std::vector<std::string> CollectionScript::GetCollectionNames(int32_t id) const {
  if (!CheckIndex(*this, "GetCollectionNames", id, 0, kItemCount - 1)) return {};
  const GameObject* line = NameTextOf(NameLabelOf(Item, id));
  const auto* names = line != nullptr ? line->GetComponent<LocalizeScript>() : nullptr;
  return names != nullptr ? names->LocalizeText : std::vector<std::string>();
}

std::string CollectionScript::GetCollectionName(int32_t id) const {
  if (!CheckIndex(*this, "GetCollectionName", id, 0, kItemCount - 1)) return {};
  const GameObject* line = NameTextOf(NameLabelOf(Item, id));
  const auto* text = line != nullptr ? line->GetComponent<Text>() : nullptr;
  return text != nullptr ? text->text : std::string();  // rewritten at every change of language
}

int32_t CollectionScript::OwnedCount() const {
  int32_t owned = 0;
  for (int32_t id = 0; id < kItemCount; ++id) owned += ms->GetConditionsFlag(id) ? 1 : 0;
  return owned;
}

void CollectionScript::PushCollectionButton() {
  for (int32_t id = 0; id < kItemCount; ++id) {
    const bool owned = ms->GetConditionsFlag(id);
    if (Image* picture = PictureOf(Item, id)) picture->color = owned ? kOwnedColor : kSilhouetteColor;
    if (GameObject* label = NameLabelOf(Item, id)) label->SetActive(owned);  // a silhouette keeps its secret
  }
  if (Text* count = CountText.Get()) count->text = std::to_string(OwnedCount()) + "/" + std::to_string(kItemCount);
  CollectionObj->SetActive(true);
}

void CollectionScript::PushCollectionCloseButton() { CollectionObj->SetActive(false); }

}  // namespace lagoon
