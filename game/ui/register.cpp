// The command menu's components, the collection book and the tutorial, with their field
// lists and the operations the buttons and scenario scripts may call.
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/game_components.h"
#include "game/ui/ButtonFoodScript.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/ButtonSelectScript.h"
#include "game/ui/ButtonToyScript.h"
#include "game/ui/CollectionItemScript.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/PhotoScript.h"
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
  fields.Bool("CommandState", CommandState, FieldKind::State);
}

void PhotoScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "Thumbnail", Thumbnail);
  ReferenceField(fields, "ThumbnailImage", ThumbnailImage);
  fields.String("LastPhoto", LastPhoto, FieldKind::State);
}

void ButtonFoodScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonFood", ButtonFood);
  ReferenceField(fields, "TimeRingImg", TimeRingImg);
  ReferenceField(fields, "FoodChargeAd", FoodChargeAd);
  ReferenceField(fields, "commandsc", commandsc);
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

void ButtonSelectScript::DescribeFields(FieldVisitor& fields) { ReferenceField(fields, "ButtonSelect", ButtonSelect); }

void CollectionScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonCollection", ButtonCollection);
  ReferenceField(fields, "CollectionObj", CollectionObj);
  ReferenceListField(fields, "Item", Item);
  fields.Int("NewCollection", NewCollection, FieldKind::State);
}

void CollectionItemScript::DescribeFields(FieldVisitor& fields) { ReferenceField(fields, "Question", Question); }

void TutorialScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "commandsc", commandsc);
  fields.Int("last_step", last_step, FieldKind::State);
}

void RegisterGameUiComponents(ComponentRegistry& registry) {
  registry.Register<CommandScript>().Operation("ButtonState", &CommandScript::ButtonState);
  registry.Register<ButtonFoodScript>()
      .Operation("ClickButtonFood", &ButtonFoodScript::ClickButtonFood)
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
  registry.Register<ButtonSelectScript>();
  registry.Register<PhotoScript>().Operation("TakePhoto", &PhotoScript::TakePhoto);
  registry.Register<CollectionScript>()
      .Operation("GetCollection", &CollectionScript::GetCollection)
      .Operation("PushCollectionButton", &CollectionScript::PushCollectionButton)
      .Operation("PushCollectionCloseButton", &CollectionScript::PushCollectionCloseButton);
  registry.Register<CollectionItemScript>();
  registry.Register<TutorialScript>().Operation("AdvanceTutorial", &TutorialScript::AdvanceTutorial);
}

}  // namespace lagoon
