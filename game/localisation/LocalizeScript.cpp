// LocalizeScript: rewriting localised objects when the language index changes.
#include "game/localisation/LocalizeScript.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/hide_flags.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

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

void LocalizeScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<LocalizeScript>()
      .Operation("Overwrite", &LocalizeScript::Overwrite)
      .Operation("SetLanguageIndex", &LocalizeScript::SetLanguageIndex);
}

void LocalizeScript::SetLanguage(Scene& scene, int32_t value) {
  if (value == _LanguageIndex) return;
  _LanguageIndex = value;
  OverwriteAll(scene);
}

void LocalizeScript::OverwriteAll(Scene& scene) {
  for (GameObject* object : scene.AllLoadedObjects()) {
    // The engine's own bookkeeping objects carry exactly one of these two sets; an object
    // with either set plus anything else is an ordinary one.
    const HideFlags flags = object->GetHideFlags();
    if (flags == HideFlags::NotEditable || flags == HideFlags::HiddenAndNotSaved) continue;
    if (LocalizeScript* localize = object->GetComponent<LocalizeScript>()) localize->Overwrite();
  }
}

void LocalizeScript::Overwrite() {
  if (_LanguageIndex == kNoLanguage || !OverwriteEnable) return;
  OverwriteText();
  OverwriteSprite();
  OverwriteObject();
}

int32_t LocalizeScript::IndexIn(size_t size) {
  if (_LanguageIndex < 0 || static_cast<size_t>(_LanguageIndex) >= size) return -1;
  return _LanguageIndex;
}

const std::string* LocalizeScript::LocalizedText() const {
  const int32_t i = IndexIn(LocalizeText.size());
  return i < 0 ? nullptr : &LocalizeText[static_cast<size_t>(i)];
}

const std::string* LocalizeScript::LocalizedSprite() const {
  const int32_t i = IndexIn(LocalizeSprite.size());
  return i < 0 ? nullptr : &LocalizeSprite[static_cast<size_t>(i)];
}

const Handle<GameObject>* LocalizeScript::LocalizedObject() const {
  const int32_t i = IndexIn(LocalizeObject.size());
  return i < 0 ? nullptr : &LocalizeObject[static_cast<size_t>(i)];
}

void LocalizeScript::OverwriteText() {
  const std::string* text = LocalizedText();
  if (text == nullptr) return;
  if (Text* ui_text = Owner().GetComponent<Text>()) ui_text->text = *text;
}

void LocalizeScript::OverwriteSprite() {
  const std::string* sprite = LocalizedSprite();
  if (sprite == nullptr) return;
  // Both kinds of picture, independently: an object with both gets the same sprite twice.
  if (Image* image = Owner().GetComponent<Image>()) image->sprite = *sprite;
  if (SpriteRenderer* renderer = Owner().GetComponent<SpriteRenderer>()) renderer->sprite = *sprite;
}

void LocalizeScript::OverwriteObject() {
  if (LocalizedObject() == nullptr) return;
  for (size_t i = 0; i < LocalizeObject.size(); ++i) {
    GameObject* alternative = LocalizeObject[i].Get();
    if (alternative == nullptr) continue;  // an empty entry stands for no object
    alternative->SetActive(static_cast<int32_t>(i) == _LanguageIndex);
  }
}

}  // namespace lagoon
