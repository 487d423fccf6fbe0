// RewardCardScript: the card's pop in and out with the item's name, and the picture's landing
// in the book's button.
#include "game/ui/RewardCardScript.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localisation/LocalizeScript.h"
#include "game/ui/CollectionScript.h"
#include "game/util/IndexCheck.h"

namespace lagoon {

namespace {

constexpr float kPopInSeconds = 0.25f;
constexpr float kPopInFrom = 0.6f;  // of its size: the card springs up from smaller
// Part of kCardSeconds, not added to it: the shrinking starts this long before the card's end.
constexpr float kPopOutSeconds = 0.2f;
constexpr float kBounceScale = 1.12f;  // the button swells once as the picture goes in

}  // namespace

void RewardCardScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "Collection", Collection);
  ReferenceField(fields, "NameText", NameText);
  ReferenceField(fields, "Landing", Landing);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  fields.Int("ShownItem", ShownItem, FieldKind::State);
}

void RewardCardScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<RewardCardScript>()
      .Operation("ShowReward", &RewardCardScript::ShowReward)
      .Operation("LandReward", &RewardCardScript::LandReward)
      .Operation("HideCard", &RewardCardScript::HideCard);
}

// A bad id returns before anything changes, so a card already showing stays as it is. A valid one
// restarts the card from the beginning, even while another is up. Collection must be set.
Status RewardCardScript::ShowReward(int32_t id) {
  if (Status ok = CheckIndex(*this, "ShowReward", id, 0, CollectionScript::kItemCount - 1); !ok) return ok;
  const CollectionScript& book = *Collection;
  if (GameObject* line = NameText.Get()) {
    // The card keeps both names, so a change of language while it shows rewrites it too.
    if (auto* names = line->GetComponent<LocalizeScript>()) names->LocalizeText = book.GetCollectionNames(id);
    if (auto* text = line->GetComponent<Text>()) text->text = book.GetCollectionName(id);
  }
  ShownItem = id;
  // Kept apart from ShownItem because they end separately: HideCard clears ShownItem, LandReward
  // clears this one. The picture can therefore still land after the card has closed.
  landing_item_ = id;

  GameObject& card = Owner();
  TweenSystem& tweens = GetScene().Tweens();
  // A pop in or out left from an earlier card would fight the new one over the scale. The small
  // size is set before the card is activated, so it does not appear at full size first.
  tweens.KillTarget(card);
  card.SetLocalScale(Vec3(kPopInFrom));
  card.SetActive(true);
  tweens.Scale(card, Vec3(1.0f), kPopInSeconds).SetEase(Ease::OutBack).SetLink(card);
  Scheduler& timers = GetScene().Timers();
  // Both timers of an earlier card are dropped, or they would shrink and close this one too soon.
  card_leaves_.Dispose();
  card_leaves_ = timers.Timer(kCardSeconds - kPopOutSeconds, [this] {
    GameObject& leaving = Owner();
    GetScene().Tweens().Scale(leaving, Vec3(0.0f), kPopOutSeconds).SetEase(Ease::InBack).SetLink(leaving);
  });
  card_leaves_.AddTo(*this);
  card_end_.Dispose();
  // Falls due as the shrinking ends, and HideCard then puts the card away.
  card_end_ = timers.Timer(kCardSeconds, [this] { HideCard(); });
  card_end_.AddTo(*this);
  return {};
}

void RewardCardScript::LandReward() {
  const int32_t id = landing_item_;
  // Cleared before the test below, so the item is used up even when there is no landing object,
  // and a second call does nothing.
  landing_item_ = -1;  // one landing per card shown
  GameObject* landing = Landing.Get();
  if (id < 0 || landing == nullptr) return;
  if (auto* picture = landing->GetComponent<Image>()) picture->sprite = Collection->GetCollectionSprite(id);
  TweenSystem& tweens = GetScene().Tweens();
  tweens.KillTarget(*landing);
  landing->SetLocalScale(Vec3(1.0f));
  landing->SetActive(true);
  tweens.Scale(*landing, Vec3(0.0f), static_cast<float>(kLandingSeconds)).SetEase(Ease::InCubic).SetLink(*landing);
  // A landing that began earlier must not hide the picture of this one.
  landing_end_.Dispose();
  landing_end_ = GetScene().Timers().Timer(kLandingSeconds, [this] {
    if (GameObject* landed = Landing.Get()) landed->SetActive(false);
  });
  landing_end_.AddTo(*this);

  if (GameObject* button = ButtonCollection.Get()) {
    tweens.KillTarget(*button);
    // Back to full size first: a swell cut off halfway would otherwise become the size the button
    // returns to.
    button->SetLocalScale(Vec3(1.0f));
    const auto half = static_cast<float>(kLandingSeconds / 2.0);
    // Two yoyo loops of half the time each go from 1 to 1.12 and back to 1, so the bounce lasts as
    // long as the landing.
    tweens.Scale(*button, Vec3(kBounceScale), half).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo).SetLink(*button);
  }
}

// Runs from the timer at the card's end or earlier as an operation; dropping both timers keeps a
// card closed early from being shrunk or closed again later.
void RewardCardScript::HideCard() {
  card_leaves_.Dispose();
  card_end_.Dispose();
  GameObject& card = Owner();
  GetScene().Tweens().KillTarget(card);
  // The pop-out leaves the scale at zero, so full size is restored for whoever activates the card
  // next.
  card.SetLocalScale(Vec3(1.0f));
  card.SetActive(false);
  ShownItem = -1;
}

}  // namespace lagoon
