// Scene files and templates (JSON). A file describes objects: name, tag, layer, active
// flag, local transform, components with their settings and references (by object path),
// and children. Everything is checked at load time; an error names the file, the object
// path and the field, and nothing half-built is left behind.
//
//   {"include": ["main/harbour.json"],
//    "objects": [{"name": "Manager", "position": [0, 0, 0],
//                 "components": {"GameScript": {"boat": "Harbour/Boat"}},
//                 "children": [...]}]}
//
// "include" lists further files (relative to this one) whose objects join the same scene;
// references may point across files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"

namespace lagoon {

// What one scene may ask of the loader, far above what the game's own scene needs, so that
// only a broken or hostile file meets them.
inline constexpr size_t kMaxSceneNesting = 256;              // levels of arrays and objects in a file
inline constexpr size_t kMaxSceneIncludes = 100;             // included files in one scene, all levels
inline constexpr std::uintmax_t kMaxSceneFileBytes = 4u << 20;  // one scene or template file

// Loads `file` into `scene` (its objects become roots). On error the scene is left as it
// was, and the error reads "FILE: OBJECT PATH: COMPONENT.FIELD: reason".
Status LoadSceneFile(Scene& scene, const ComponentRegistry& registry, const std::filesystem::path& file);

// Loads a scene description that is already in memory; `origin` names it in errors.
Status LoadSceneText(Scene& scene, const ComponentRegistry& registry, std::string_view text,
                     const std::string& origin);

// Templates: one file per template in a folder ("Crate.json" is the template "Crate"), each
// holding one object. References inside a template are paths relative to its root. Each is
// built once into a scene of its own that never runs: those loaded objects are what
// LoadedObjects hands out, and a copy takes its settings from them.
class JsonTemplateLibrary final : public TemplateLibrary {
 public:
  explicit JsonTemplateLibrary(const ComponentRegistry& registry);
  ~JsonTemplateLibrary() override;
  // Reads and checks every template of `folder` (a missing folder holds no templates).
  Status LoadFolder(const std::filesystem::path& folder);
  GameObject* Instantiate(Scene& scene, std::string_view name, GameObject* parent) override;
  std::vector<GameObject*> LoadedObjects() const override;
  bool Has(std::string_view name) const { return templates_.count(std::string(name)) != 0; }

 private:
  struct Template {
    std::string origin;
    nlohmann::ordered_json json;
    ObjectId loaded;  // its root in loaded_
  };
  const ComponentRegistry* registry_;
  std::map<std::string, Template, std::less<>> templates_;
  Log loaded_log_;
  std::unique_ptr<Scene> loaded_;
};

}  // namespace lagoon
