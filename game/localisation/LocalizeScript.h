// LocalizeScript: one object's content per language (a text, a sprite, alternative objects),
// chosen by one language index shared by every such component. Changing the index rewrites
// every localised object in memory at once, hidden ones and loaded templates included;
// nothing else refreshes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class ComponentRegistry;
class GameObject;
class Scene;

class LocalizeScript : public Component {
  LAGOON_COMPONENT(LocalizeScript)

 public:
  static constexpr int32_t kEnglish = 0;
  static constexpr int32_t kJapanese = 1;
  static constexpr int32_t kNoLanguage = -1;  // none chosen yet: nothing is rewritten

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  // [The shared index] Setting a value other than the current one stores it and rewrites
  // every localised object of `scene`; the current value changes nothing.
  static int32_t Language() { return _LanguageIndex; }
  static void SetLanguage(Scene& scene, int32_t value);
  static void OverwriteAll(Scene& scene);
  // A fresh program has chosen no language (tests start one program after another).
  static void ResetLanguage() { _LanguageIndex = kNoLanguage; }

  // Rewrites this object when a language is chosen and OverwriteEnable is on.
  void Overwrite();
  // Scene controls and scripts reach the shared index through any component.
  void SetLanguageIndex(int32_t value) { SetLanguage(GetScene(), value); }

  // This language's entry, or none (nullptr) when its array is too short.
  const std::string* LocalizedText() const;
  const std::string* LocalizedSprite() const;
  const Handle<GameObject>* LocalizedObject() const;

  std::string Name;  // a label for the designers; nothing reads it
  bool OverwriteEnable = true;
  std::vector<std::string> LocalizeText;
  std::vector<std::string> LocalizeSprite;  // sprite names; an empty one clears the picture
  std::vector<Handle<GameObject>> LocalizeObject;

 private:
  void OverwriteText();
  void OverwriteSprite();
  void OverwriteObject();
  // This language's position in an array of `size`, or -1 when there is none.
  static int32_t IndexIn(size_t size);

  static inline int32_t _LanguageIndex = kNoLanguage;
};

}  // namespace lagoon
