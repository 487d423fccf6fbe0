// CollectionScript: the collection book of 16 pictures and the rules that unlock them from
// the manager's play counters. Ownership itself is the manager's ConditionsFlag; this holds
// the book and its slots, finds the next item due and marks it owned when it is handed over.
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
class ManagerScript;

class CollectionScript : public Component {
  LAGOON_COMPONENT(CollectionScript)

 public:
  static constexpr int32_t kItemCount = 16;

  CollectionScript();
  void DescribeFields(FieldVisitor& fields) override;

  // The first item earned and not yet owned, or -1; NewCollection takes the answer too.
  int32_t ConditionsCheck();
  // Marks item `id` owned; any id outside 0 to 15 is logged and changes nothing.
  Status GetCollection(int32_t id);
  // The picture of item `id`: the sprite of the Image beside Item[id]. "" (and a log line)
  // for an id outside 0 to 15, "" for a slot without a picture.
  std::string GetCollectionSprite(int32_t id) const;
  void PushCollectionButton();       // colours the slots by ownership, then opens the book
  void PushCollectionCloseButton();  // closes it

  Handle<ManagerScript> ms;
  Handle<Button> ButtonCollection;
  Handle<GameObject> CollectionObj;
  std::vector<Handle<CollectionItemScript>> Item;  // index = item id
  int32_t NewCollection = -1;
};

}  // namespace lagoon
