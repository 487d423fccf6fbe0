// The localisation components: their field lists and the operations scripts may call.
#include "engine/scene/fields.h"
#include "game/game_components.h"
#include "game/localisation/LocalizeScript.h"

namespace lagoon {

void LocalizeScript::DescribeFields(FieldVisitor& fields) {
  fields.String("Name", Name, FieldKind::Setting);
  fields.Bool("OverwriteEnable", OverwriteEnable, FieldKind::Setting);
  StringListField(fields, "LocalizeText", LocalizeText);
  StringListField(fields, "LocalizeSprite", LocalizeSprite);
  ReferenceListField(fields, "LocalizeObject", LocalizeObject);
  // The shared index, shown on every localised object; a dump reads it, nothing writes it here.
  int32_t language = _LanguageIndex;
  fields.Int("Language", language, FieldKind::State);
}

void RegisterGameLocalisationComponents(ComponentRegistry& registry) {
  registry.Register<LocalizeScript>()
      .Operation("Overwrite", &LocalizeScript::Overwrite)
      .Operation("SetLanguageIndex", &LocalizeScript::SetLanguageIndex);
}

}  // namespace lagoon
