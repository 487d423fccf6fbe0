// CollectionScript: the collection book of 16 pictures and the rules that unlock them from
// the manager's play counters. Ownership itself is the manager's ConditionsFlag; this holds
// the book and its slots (each with its picture and name), finds the next item due and marks
// it owned when it is handed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Button;
class CollectionItemScript;
class ComponentRegistry;
class ManagerScript;
class Text;

class CollectionScript : public Component {
  LAGOON_COMPONENT(CollectionScript)

 public:
  static constexpr int32_t kItemCount = 16;

  CollectionScript();
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  // The first item earned and not yet owned, or -1; NewCollection takes the answer too.
  int32_t ConditionsCheck();
  // Marks item `id` owned; any id outside 0 to 15 is logged and changes nothing.
  Status GetCollection(int32_t id);
  // The picture of item `id`: the sprite of the Image beside Item[id]. "" (and a log line)
  // for an id outside 0 to 15, "" for a slot without a picture.
  std::string GetCollectionSprite(int32_t id) const;
  // The name of item `id`, English first and Japanese second: the texts of its slot's name
  // label. Empty for an id outside 0 to 15 or a slot without a label.
  std::vector<std::string> GetCollectionNames(int32_t id) const;
  // The name in the language shown now, "" where there is none.
  std::string GetCollectionName(int32_t id) const;
  int32_t OwnedCount() const;  // items owned, 0 to 16
  // Colours the slots by ownership, shows the names of the owned ones and the count
  // ("3/16"), then opens the book.
  void PushCollectionButton();
  void PushCollectionCloseButton();  // closes it

  Handle<ManagerScript> ms;
  Handle<Button> ButtonCollection;
  Handle<GameObject> CollectionObj;
  std::vector<Handle<CollectionItemScript>> Item;  // index = item id
  Handle<Text> CountText;                          // "3/16": owned of all, set when the book opens
  int32_t NewCollection = -1;
};

}  // namespace lagoon
