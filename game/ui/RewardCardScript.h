// RewardCardScript: what the player sees of a collection item just taken. A card says "New!"
// with the item's name for a few seconds, and when the picture's flight from the dolphin ends
// the picture sinks into the book's button, which bounces. Only a showing: ownership is the
// collection's, the flight and its timing the dolphin's.
#pragma once

#include <cstdint>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace lagoon {

class CollectionScript;
class ComponentRegistry;
class GameObject;

class RewardCardScript : public Component {
  LAGOON_COMPONENT(RewardCardScript)

 public:
  static constexpr double kCardSeconds = 2.5;     // from the take until the card has gone
  static constexpr double kLandingSeconds = 0.3;  // the picture sinking into the button

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  // The card (this object) names item `id` for kCardSeconds; an id outside 0 to 15 is
  // refused, with a log line, and shows nothing.
  Status ShowReward(int32_t id);
  // The picture of the item last shown arrives in the book's button.
  void LandReward();
  // The card goes at once (the book opens over it).
  void HideCard();

  Handle<CollectionScript> Collection;
  Handle<GameObject> NameText;          // the card's name line: a Text with a LocalizeScript
  Handle<GameObject> Landing;           // an Image on the book's button, hidden until a landing
  Handle<GameObject> ButtonCollection;  // bounces as the picture lands
  int32_t ShownItem = -1;               // the item the card names now, -1 while it is hidden

 private:
  int32_t landing_item_ = -1;  // the item whose picture lands next
  Subscription card_leaves_;  // the card starts to shrink away
  Subscription card_end_;
  Subscription landing_end_;
};

}  // namespace lagoon
