// CollectionItemScript: marks one slot of the collection book. The slot's picture is the
// Image on the same object, its name the label beside it; the component itself has no behaviour.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/handle.h"

namespace lagoon {

class CollectionItemScript : public Component {
  LAGOON_COMPONENT(CollectionItemScript)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    ReferenceField(fields, "Question", Question);
    ReferenceField(fields, "ItemName", ItemName);
  }

  Handle<GameObject> Question;  // the slot's placeholder; nothing shows or hides it
  // The label under the slot that names the item, shown in the book once the item is owned:
  // a Text with a LocalizeScript holding both languages, on the label or on its child "Text".
  Handle<GameObject> ItemName;
};

}  // namespace lagoon
