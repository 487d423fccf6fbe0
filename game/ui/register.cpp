// The command menu's components, the collection book and the tutorial, with their field
// lists and the operations the buttons and scenario scripts may call.
#include "engine/audio/audio.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/game_components.h"
#include "game/ui/ButtonFoodScript.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/ButtonSelectScript.h"
#include "game/ui/ButtonToyScript.h"
#include "game/ui/ButtonWhistleScript.h"
#include "game/ui/CollectionItemScript.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/PhotoScript.h"
#include "game/ui/RewardCardScript.h"
#include "game/ui/TutorialScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/WaveScript.h"

namespace lagoon {

void CommandScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ButtonFood", ButtonFood);
  ReferenceField(fields, "ButtonHand", ButtonHand);
  ReferenceField(fields, "ButtonToy", ButtonToy);
  ReferenceListField(fields, "ButtonToySub", ButtonToySub);
  ReferenceField(fields, "ButtonWhistle", ButtonWhistle);
  ReferenceListField(fields, "ButtonWhistleSub", ButtonWhistleSub);
  ReferenceField(fields, "foodsc", foodsc);
  ReferenceField(fields, "whistlesc", whistlesc);
  fields.Bool("CommandState", CommandState, FieldKind::State);
}

void PhotoScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "Thumbnail", Thumbnail);
  ReferenceField(fields, "ThumbnailImage", ThumbnailImage);
  ReferenceField(fields, "Flash", Flash);
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_shutter", se_shutter, FieldKind::Setting);
  fields.String("LastPhoto", LastPhoto, FieldKind::State);
}

void ButtonFoodScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonFood", ButtonFood);
  ReferenceField(fields, "TimeRingImg", TimeRingImg);
  ReferenceField(fields, "FoodChargeAd", FoodChargeAd);
  ReferenceField(fields, "commandsc", commandsc);
  ReferenceField(fields, "EmptyPress", EmptyPress);
  ReferenceField(fields, "Countdown", Countdown);
  ReferenceField(fields, "CountdownTime", CountdownTime);
}

void ButtonHandScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonHand", ButtonHand);
  ReferenceField(fields, "HandObj", HandObj);
  ReferenceField(fields, "canvas", canvas);
}

void ButtonToyScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonToy", ButtonToy);
  ReferenceField(fields, "ButtonToySub", ButtonToySub);
  ReferenceField(fields, "Wave", Wave);
  ReferenceField(fields, "Point", Point);
  StringListField(fields, "ButtonToySprite0", ButtonToySprite0);
  StringListField(fields, "ButtonToySprite1", ButtonToySprite1);
  StringListField(fields, "ButtonToySprite2", ButtonToySprite2);
  fields.Int("ToyType", ToyType, FieldKind::State);
}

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

void ButtonSelectScript::DescribeFields(FieldVisitor& fields) { ReferenceField(fields, "ButtonSelect", ButtonSelect); }

void CollectionScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  ReferenceField(fields, "CollectionObj", CollectionObj);
  ReferenceListField(fields, "Item", Item);
  fields.Int("NewCollection", NewCollection, FieldKind::State);
  ReferenceField(fields, "CountText", CountText);
}

void CollectionItemScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "Question", Question);
  ReferenceField(fields, "ItemName", ItemName);
}

void RewardCardScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "Collection", Collection);
  ReferenceField(fields, "NameText", NameText);
  ReferenceField(fields, "Landing", Landing);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  fields.Int("ShownItem", ShownItem, FieldKind::State);
}

void TutorialScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "TutorialParent", TutorialParent);
  ReferenceListField(fields, "Tutorial", Tutorial);
  ReferenceField(fields, "commandsc", commandsc);
  fields.Int("TutorialStep", TutorialStep, FieldKind::State);
}

void RegisterGameUiComponents(ComponentRegistry& registry) {
  registry.Register<CommandScript>()
      .Operation("ButtonState", &CommandScript::ButtonState)
      .Operation("SetButtonTutorial", &CommandScript::SetButtonTutorial);
  registry.Register<ButtonFoodScript>()
      .Operation("ClickButtonFood", &ButtonFoodScript::ClickButtonFood)
      .Operation("ClickButtonFoodEmpty", &ButtonFoodScript::ClickButtonFoodEmpty)
      .Operation("TimeRingUpdate", &ButtonFoodScript::TimeRingUpdate);
  registry.Register<ButtonHandScript>()
      .Operation("ClickButtonHand", &ButtonHandScript::ClickButtonHand)
      .Operation("DolphinStrokeHand", &ButtonHandScript::DolphinStrokeHand)
      .Operation("HandObjView", &ButtonHandScript::HandObjView);
  registry.Register<ButtonToyScript>()
      .Operation("ClickButtonToy", &ButtonToyScript::ClickButtonToy)
      .Operation("ClickButtonToySub", &ButtonToyScript::ClickButtonToySub)
      .Operation("ClickButtonWave", &ButtonToyScript::ClickButtonWave)
      .Operation("CloseToySub", &ButtonToyScript::CloseToySub);
  registry.Register<ButtonWhistleScript>()
      .Operation("ClickButtonWhistle", &ButtonWhistleScript::ClickButtonWhistle)
      .Operation("CheckButtonCommand", &ButtonWhistleScript::CheckButtonCommand)
      .Operation("ClickButtonWhistleSub", &ButtonWhistleScript::ClickButtonWhistleSub)
      .Operation("CloseWhistleSub", &ButtonWhistleScript::CloseWhistleSub);
  registry.Register<ButtonSelectScript>();
  registry.Register<PhotoScript>().Operation("TakePhoto", &PhotoScript::TakePhoto);
  registry.Register<CollectionScript>()
      .Operation("GetCollection", &CollectionScript::GetCollection)
      .Operation("PushCollectionButton", &CollectionScript::PushCollectionButton)
      .Operation("PushCollectionCloseButton", &CollectionScript::PushCollectionCloseButton);
  registry.Register<CollectionItemScript>();
  registry.Register<RewardCardScript>()
      .Operation("ShowReward", &RewardCardScript::ShowReward)
      .Operation("LandReward", &RewardCardScript::LandReward)
      .Operation("HideCard", &RewardCardScript::HideCard);
  registry.Register<TutorialScript>()
      .Operation("AdvanceTutorial", &TutorialScript::AdvanceTutorial)
      .Operation("CloseTutorial", &TutorialScript::CloseTutorial);
}

}  // namespace lagoon
