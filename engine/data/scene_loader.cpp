// The scene loader: JSON scene files and templates checked whole, then built (the files
// themselves are read and parsed by json_reader.cpp).
//
// [SECTION] Errors and where they happened
// [SECTION] Reading one component's settings
// [SECTION] Building objects (two passes: objects, then references)
// [SECTION] Descriptions and their includes
// [SECTION] Scene files
// [SECTION] Templates
#include "engine/data/scene_loader.h"

#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <vector>

#include "engine/base/asset_files.h"
#include "engine/data/json_reader.h"
#include "engine/scene/field_copy.h"
#include "engine/scene/fields.h"

namespace lagoon {

namespace {

using Json = nlohmann::ordered_json;

// [SECTION] Errors and where they happened --------------------------------------------

struct Where {
  // Points at a name owned elsewhere; copies of a Where share it, so the string has to outlive
  // them all, including those kept for the second pass.
  const std::string* file;
  std::string object_path;
  std::string field;  // "Component.field" or a key of the object

  // Joins whatever parts are filled in, so a bad layer reads `a.json: object "Room/Door": layer:
  // ...`, and an empty path or field drops out. Because this throws, code after a failed check can
  // use the value without an else.
  [[noreturn]] void Fail(const std::string& reason) const {
    std::string message = *file + ": ";
    if (!object_path.empty()) message += "object \"" + object_path + "\": ";
    if (!field.empty()) message += field + ": ";
    throw LoadFailure(message + reason);
  }
};

// Shows an offending value on one line for an error message. Bytes that are not valid UTF-8 are
// replaced, since dump would otherwise throw its own exception in the middle of reporting. Text
// over 60 bytes is cut to 57 plus the dots, which is 60 again.
std::string Describe(const Json& value) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// Reads through double so the range is checked before narrowing: 1e39 fits a double but not a
// float and is refused here.
float ReadNumber(const Json& value, const Where& where) {
  if (!value.is_number()) where.Fail("expected a number, got " + Describe(value));
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
    where.Fail("number out of range: " + Describe(value));
  }
  return static_cast<float>(number);
}

// Takes exactly N numbers: for N = 3, both [1, 2] and [1, 2, 3, 4] are refused. An element that is
// not a number fails in ReadNumber under the same field name, without its index.
template <int N>
glm::vec<N, float> ReadVector(const Json& value, const Where& where) {
  if (!value.is_array() || value.size() != N) {
    where.Fail("expected an array of " + std::to_string(N) + " numbers, got " + Describe(value));
  }
  glm::vec<N, float> out(0.0f);
  for (int i = 0; i < N; ++i) out[i] = ReadNumber(value[static_cast<size_t>(i)], where);
  return out;
}

// [SECTION] Reading one component's settings ------------------------------------------

// Reads the settings of one component from its JSON object; references are only checked
// for their shape here and bound in the second pass, once every object exists.
class SettingsReader final : public FieldVisitor {
 public:
  // Values fills in plain settings and checks the shape of references and events; References binds
  // those two and leaves plain settings untouched. A component is described once in each pass, by
  // a separate reader.
  enum class Pass { Values, References };
  // Keeps `settings` and `registry` by reference, so both must outlive the reader. `resolve` may
  // be null in the Values pass, because only BindOne and ReadCall use it and they run in the
  // References pass.
  SettingsReader(const Json& settings, Where where, Pass pass, const std::string& component,
                 std::function<GameObject*(const std::string&)> resolve, const ComponentRegistry& registry)
      : settings_(settings), where_(std::move(where)), pass_(pass), component_(component),
        resolve_(std::move(resolve)), registry_(registry) {}

  void Bool(std::string_view name, bool& value, FieldKind kind) override {
    // Value gives nullptr when the key is absent and throughout the second pass, so the component
    // keeps what it already holds. The other plain readers rely on the same thing.
    if (const Json* v = Value(name, kind, false)) {
      if (!v->is_boolean()) At(name).Fail("expected true or false, got " + Describe(*v));
      value = v->get<bool>();
    }
  }
  void Int(std::string_view name, int32_t& value, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) {
      // Tests how the number was written, not just its size: 3 is accepted, 3.0 is parsed as a
      // float and refused.
      if (!v->is_number_integer()) At(name).Fail("expected a whole number, got " + Describe(*v));
      // Taken as 64 bits so that 3000000000 is still itself when compared with the 32-bit limits,
      // instead of having wrapped to a negative number first.
      const auto wide = v->get<int64_t>();
      if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
        At(name).Fail("number out of range: " + Describe(*v));
      }
      value = static_cast<int32_t>(wide);
    }
  }
  void Float(std::string_view name, float& value, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) value = ReadNumber(*v, At(name));
  }
  void String(std::string_view name, std::string& value, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) {
      if (!v->is_string()) At(name).Fail("expected a string, got " + Describe(*v));
      value = v->get<std::string>();
    }
  }
  void Vector2(std::string_view name, Vec2& value, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) value = ReadVector<2>(*v, At(name));
  }
  void Vector3(std::string_view name, Vec3& value, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) value = ReadVector<3>(*v, At(name));
  }
  void BoolArray(std::string_view name, std::span<bool> values, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) {
      // The component owns a fixed run of flags, so the file must give them all: a span of 4
      // refuses an array of 3 rather than leaving the last flag at its default.
      if (!v->is_array() || v->size() != values.size()) {
        At(name).Fail("expected an array of " + std::to_string(values.size()) + " booleans");
      }
      for (size_t i = 0; i < values.size(); ++i) {
        if (!(*v)[i].is_boolean()) At(name).Fail("expected true or false at index " + std::to_string(i));
        values[i] = (*v)[i].get<bool>();
      }
    }
  }
  // Visited in both passes. A missing key or a wrong shape is therefore reported in the first one,
  // before any reference is bound.
  void Reference(std::string_view name, ReferenceSlot& slot, FieldKind kind) override {
    const Json* v = Value(name, kind, true);
    if (v == nullptr) return;
    if (pass_ == Pass::Values) {
      CheckShape(*v, At(name));
    } else {
      BindOne(*v, slot, At(name));
    }
  }
  void References(std::string_view name, ReferenceList& list, FieldKind kind) override {
    const Json* v = Value(name, kind, true);
    if (v == nullptr) return;
    if (!v->is_array()) At(name).Fail("expected an array of object paths, got " + Describe(*v));
    // Sized only when binding, to exactly the file's length, so that each Slot(i) below exists
    // before it is bound. An empty array leaves an empty list.
    if (pass_ == Pass::References) list.Resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      // Each element gets its own copy of the place, so the third entry is reported as
      // "Component.field[2]".
      Where where = At(name);
      where.field.append("[").append(std::to_string(i)).append("]");
      if (pass_ == Pass::References) {
        BindOne((*v)[i], list.Slot(i), where);
      } else {
        CheckShape((*v)[i], where);
      }
    }
  }

  void Strings(std::string_view name, StringList& list, FieldKind kind) override {
    if (const Json* v = Value(name, kind, false)) {
      if (!v->is_array()) At(name).Fail("expected an array of strings, got " + Describe(*v));
      // The file's array sets the length, replacing any default entries; a missing key leaves the
      // defaults in place.
      list.Resize(v->size());
      for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) At(name).Fail("expected a string at index " + std::to_string(i));
        list.At(i) = (*v)[i].get<std::string>();
      }
    }
  }
  // Looks the key up itself rather than through Value: an event may be absent, unlike a reference,
  // yet is read in the second pass, unlike a plain setting. ReadCall needs the target objects and
  // their components to exist.
  void Event(std::string_view name, EventBinding& binding, FieldKind kind) override {
    if (kind != FieldKind::Setting) return;
    seen_.insert(std::string(name));
    auto it = settings_.find(std::string(name));
    if (it == settings_.end()) return;  // no calls
    const Where where = At(name);
    if (!it->is_array()) where.Fail("expected an array of calls, got " + Describe(*it));
    if (pass_ == Pass::Values) return;
    // Calls from the file replace those the binding already had; an empty array therefore clears
    // them, while a missing key returned above and changes nothing.
    binding.calls.clear();
    for (size_t i = 0; i < it->size(); ++i) binding.calls.push_back(ReadCall((*it)[i], where, i));
  }

  // Settings present in the file that the component does not declare.
  void CheckNoneUnknown() const {
    // Meaningful only after DescribeFields has run on this reader, since that is what fills seen_.
    // Fields of a kind other than Setting are not recorded there, so a file that names one gets
    // this error too.
    for (const auto& [key, value] : settings_.items()) {
      if (!seen_.count(key)) At(key).Fail("unknown field (not a setting of " + component_ + ")");
    }
  }

 private:
  // Works on a copy, replacing the field with "Component.name" and keeping the file and object
  // path of where_.
  Where At(std::string_view name) const {
    Where where = where_;
    where.field = component_ + "." + std::string(name);
    return where;
  }

  // The JSON value for a field this pass handles, or nullptr. References are required.
  const Json* Value(std::string_view name, FieldKind kind, bool is_reference) {
    if (kind != FieldKind::Setting) return nullptr;
    // Recorded before the lookup and in both passes, so seen_ holds what the component declares,
    // whether or not the file sets it.
    seen_.insert(std::string(name));
    auto it = settings_.find(std::string(name));
    // References skip the pass test below, as both passes need them. Requiring the key makes
    // "none" an explicit null, so a forgotten reference is an error and not a silent empty one.
    if (is_reference) {
      if (it == settings_.end()) At(name).Fail("missing reference (use null for none)");
      return &*it;
    }
    if (pass_ != Pass::Values || it == settings_.end()) return nullptr;
    return &*it;
  }

  void CheckShape(const Json& v, const Where& where) const {
    if (!v.is_null() && !v.is_string()) where.Fail("expected an object path or null, got " + Describe(v));
  }

  // Null binds the slot to nothing. A path has to pass two tests: an object must be there, and the
  // slot must accept it, which is how an object lacking the wanted component type is caught.
  void BindOne(const Json& v, ReferenceSlot& slot, const Where& where) const {
    CheckShape(v, where);
    if (v.is_null()) {
      slot.Bind(nullptr);
      return;
    }
    const std::string path = v.get<std::string>();
    GameObject* target = resolve_(path);
    if (target == nullptr) where.Fail("no object at path \"" + path + "\"");
    if (!slot.Bind(target)) {
      where.Fail("object \"" + path + "\" has no " + std::string(slot.TargetType()) + " component");
    }
  }

  // {"target": "Manager", "call": "ManagerScript.ThrowPoint", "args": [...]}
  EventCall ReadCall(const Json& v, Where where, size_t index) const {
    where.field.append("[").append(std::to_string(index)).append("]");
    if (!v.is_object()) where.Fail("expected {\"target\": PATH, \"call\": \"Type.Operation\", \"args\": [...]}");
    // Refusing stray keys turns a typo such as "arg" into an error; otherwise the call would be
    // read as having no arguments.
    for (const auto& [key, value] : v.items()) {
      if (key != "target" && key != "call" && key != "args") where.Fail("unknown key \"" + key + "\" in a call");
    }
    EventCall call;
    auto target = v.find("target");
    auto what = v.find("call");
    if (target == v.end() || !target->is_string()) where.Fail("a call needs a \"target\" object path");
    if (what == v.end() || !what->is_string()) where.Fail("a call needs \"call\": \"Type.Operation\"");
    call.target_path = target->get<std::string>();
    const std::string text = what->get<std::string>();
    const size_t dot = text.find('.');
    // Both sides of the first dot must be non-empty: "Door", ".Open" and "Door." are refused.
    // "Door.Open.Fast" splits into component "Door" and operation "Open.Fast".
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
      where.Fail("\"" + text + "\" is not Type.Operation");
    }
    call.component = text.substr(0, dot);
    call.operation = text.substr(dot + 1);
    // Without "args" the list stays empty, which suits only an operation of arity 0.
    if (auto args = v.find("args"); args != v.end()) {
      if (!args->is_array()) where.Fail("\"args\" must be an array");
      for (const Json& arg : *args) {
        if (arg.is_string()) {
          call.args.push_back(arg.get<std::string>());
        } else if (arg.is_number() || arg.is_boolean()) {
          // Arguments are all kept as text, so 5 becomes "5" and true becomes "true", the same as
          // if the file had quoted them.
          call.args.push_back(arg.dump(-1, ' ', false, Json::error_handler_t::replace));
        } else {
          where.Fail("arguments are strings, numbers or booleans, got " + Describe(arg));
        }
      }
    }
    // From here on the call is checked against the built objects: the target exists, it carries
    // the component, the type has the operation and the argument count matches. A bad call is thus
    // refused at load time and not when the event fires.
    GameObject* object = resolve_(call.target_path);
    if (object == nullptr) where.Fail("no object at path \"" + call.target_path + "\"");
    if (object->GetComponent(call.component) == nullptr) {
      where.Fail("object \"" + call.target_path + "\" has no " + call.component + " component");
    }
    const ComponentType* type = registry_.Find(call.component);
    // Stays null both when the registry lacks the type and when the type lacks the operation; one
    // error covers the two.
    const OperationInfo* info = nullptr;
    if (type != nullptr) {
      auto op = type->operations.find(call.operation);
      if (op != type->operations.end()) info = &op->second;
    }
    if (info == nullptr) where.Fail(call.component + " has no operation \"" + call.operation + "\"");
    if (info->arity != call.args.size()) {
      where.Fail(call.component + "." + call.operation + " takes " + std::to_string(info->arity) +
                 " argument(s), got " + std::to_string(call.args.size()));
    }
    call.target = Handle<GameObject>(object);
    // Points into the registered type's own operation table, so that type must stay in place for
    // as long as the binding is used.
    call.info = info;
    return call;
  }

  const Json& settings_;
  Where where_;
  Pass pass_;
  std::string component_;
  std::function<GameObject*(const std::string&)> resolve_;
  const ComponentRegistry& registry_;
  // Names of the settings the component has declared to this reader; CheckNoneUnknown compares the
  // file's keys with it.
  std::set<std::string> seen_;
};

// [SECTION] Building objects (two passes: objects, then references) -------------------

struct PendingComponent {
  // A component waiting for its second pass. `settings` points into the parsed tree instead of
  // copying it, so that tree must neither move nor be destroyed before Finish.
  Component* component;
  const Json* settings;
  Where where;
};

// Builds the objects of one description; on failure destroys what it built.
class Builder {
 public:
  // Use in order: BuildObject for each top-level node, then Finish once, or Abandon if either
  // throws. Finish does not empty its lists, so a second call would bind and activate everything
  // again.
  Builder(Scene& scene, const ComponentRegistry& registry, const std::string& file)
      : scene_(scene), registry_(registry), file_(&file) {}

  // The file the next objects come from (an included file); must outlive the builder.
  void SetFile(const std::string& file) { file_ = &file; }

  // Creates one object and, by recursion, its children. Plain keys go first, then components, then
  // children, whatever their order in the file. Until the name is known, errors carry the parent's
  // path.
  GameObject& BuildObject(const Json& node, GameObject* parent, const std::string& parent_path) {
    Where where{file_, parent_path, ""};
    if (!node.is_object()) where.Fail("expected an object description, got " + Describe(node));
    auto name_it = node.find("name");
    if (name_it == node.end() || !name_it->is_string() || name_it->get<std::string>().empty()) {
      where.field = "name";
      where.Fail("every object needs a non-empty \"name\" string");
    }
    const std::string name = name_it->get<std::string>();
    // Paths join names with '/', so a name like "A/B" could not be told apart from a child B of A.
    if (name.find('/') != std::string::npos) {
      where.field = "name";
      where.Fail("object names may not contain '/'");
    }
    where.object_path = parent_path.empty() ? name : parent_path + "/" + name;

    GameObject& object = scene_.CreateObject(name, parent);
    // Recorded right after creation, so that Abandon finds the object even if one of its own keys
    // fails next.
    built_.push_back(&object);
    // Components wake when their object is active; set the flag after building them.
    bool active = true;
    for (const auto& [key, value] : node.items()) {
      Where at = where;
      at.field = key;
      if (key == "name") continue;
      if (key == "tag") {
        if (!value.is_string()) at.Fail("expected a string, got " + Describe(value));
        object.SetTag(value.get<std::string>());
      } else if (key == "layer") {
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31) {
          at.Fail("expected a layer number 0 to 31, got " + Describe(value));
        }
        object.SetLayer(value.get<int>());
      } else if (key == "active") {
        if (!value.is_boolean()) at.Fail("expected true or false, got " + Describe(value));
        // Held back until Finish, so that an "active" key ahead of "components" does not wake them
        // half set.
        active = value.get<bool>();
      } else if (key == "position") {
        object.SetLocalPosition(ReadVector<3>(value, at));
      } else if (key == "rotation") {
        object.SetLocalEuler(ReadVector<3>(value, at));
      } else if (key == "scale") {
        object.SetLocalScale(ReadVector<3>(value, at));
      } else if (key != "components" && key != "children") {
        // "components" and "children" pass through here untouched and are handled after the loop,
        // once tag, layer and transform are set.
        at.Fail("unknown key (expected name, tag, layer, active, position, rotation, scale, components, children)");
      }
    }
    // Components are created with the object inactive, so Awake runs once all are set.
    object.SetActive(false);
    if (auto it = node.find("components"); it != node.end()) BuildComponents(object, *it, where);
    if (auto it = node.find("children"); it != node.end()) {
      Where at = where;
      at.field = "children";
      if (!it->is_array()) at.Fail("expected an array of objects");
      for (const Json& child : *it) BuildObject(child, &object, where.object_path);
    }
    // Queued after the recursion, so children come before their parent: a Room holding Door and
    // Lamp queues Door, Lamp, Room. Finish walks the queue backwards as Room, Lamp, Door.
    deferred_activation_.emplace_back(&object, active);
    return object;
  }

  // Second pass: references, now that every object exists; then activation (Awake).
  void Finish(const std::function<GameObject*(const std::string&)>& resolve) {
    // Every component is bound before the first activation, so a bad path is found while the built
    // objects are still inactive. Unknown keys are not looked for again, as the first pass refused
    // them.
    for (PendingComponent& pending : pending_) {
      SettingsReader reader(*pending.settings, pending.where, SettingsReader::Pass::References,
                            std::string(pending.component->TypeName()), resolve, registry_);
      pending.component->DescribeFields(reader);
    }
    // Parents were queued after their children: activate roots first so Awake sees a whole tree.
    for (auto it = deferred_activation_.rbegin(); it != deferred_activation_.rend(); ++it) {
      it->first->SetActive(it->second);
    }
  }

  void Abandon() {
    // Destroy only the tops of what was built: their children go with them.
    std::set<GameObject*> built(built_.begin(), built_.end());
    std::vector<GameObject*> tops;
    for (GameObject* object : built_) {
      // A top is an object whose parent this builder did not make: a null parent, or the existing
      // object a template was placed under. Destroying a child separately as well would touch an
      // object already gone with its parent.
      if (!built.count(object->Parent())) tops.push_back(object);
    }
    for (GameObject* top : tops) scene_.DestroyImmediate(*top);
    built_.clear();
  }

  const std::vector<GameObject*>& Built() const { return built_; }

 private:
  // Adds the components in file order and reads their plain settings at once. The types are JSON
  // keys, so a description gives an object at most one component of each type.
  void BuildComponents(GameObject& object, const Json& components, Where where) {
    where.field = "components";
    if (!components.is_object()) where.Fail("expected an object mapping component types to settings");
    for (const auto& [type_name, settings] : components.items()) {
      Where at = where;
      at.field = type_name;
      const ComponentType* type = registry_.Find(type_name);
      if (type == nullptr) at.Fail("unknown component type");
      if (!settings.is_object()) at.Fail("expected an object of settings, got " + Describe(settings));
      Component* component = object.AddComponent(type->create());
      // No resolver is passed, because this pass only checks the shape of references; their
      // targets may come later in the file or in one not built yet.
      SettingsReader reader(settings, where, SettingsReader::Pass::Values, type_name, nullptr, registry_);
      component->DescribeFields(reader);
      reader.CheckNoneUnknown();
      // The address is that of the settings inside the parsed tree, not of a loop copy, so it
      // remains usable after this loop ends.
      pending_.push_back({component, &settings, where});
    }
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  const std::string* file_;
  std::vector<GameObject*> built_;
  std::vector<PendingComponent> pending_;
  // Objects with the active flag their description asked for, children ahead of parents.
  std::vector<std::pair<GameObject*, bool>> deferred_activation_;
};

// [SECTION] Descriptions and their includes -------------------------------------------

constexpr int kMaxIncludeDepth = 8;

// Builds one description and, first, the files it includes (paths relative to `folder`).
// Parsed files stay alive until every reference into them is bound.
struct Sources {
  // A deque keeps references to its elements valid while more are added at the end; with a vector,
  // growth would move the names that Where objects point to.
  std::deque<std::string> origins;  // stable names for the errors of included files
  // Same need as the names: a file's tree is still being read while its includes append theirs,
  // and pending components point into them until Finish.
  std::deque<Json> roots;
  size_t included = 0;  // files included so far, at every level
};

// Parses one file, builds what it includes, then its own objects, so included objects are created
// first even if "objects" is written before "include". Nothing is bound here; the caller runs
// Finish once the whole set is built.
void BuildDescription(Builder& builder, std::string_view text, const std::string& origin,
                      const std::filesystem::path& folder, Sources& sources, int depth) {
  const Json& root = sources.roots.emplace_back(ParseJson(text, origin));
  Where where{&origin, "", ""};
  if (!root.is_object()) where.Fail("expected an object with an \"objects\" array");
  for (const auto& [key, value] : root.items()) {
    if (key != "objects" && key != "include") {
      where.field = key;
      where.Fail("unknown key (expected \"objects\" or \"include\")");
    }
  }
  if (auto include = root.find("include"); include != root.end()) {
    where.field = "include";
    if (!include->is_array()) where.Fail("expected an array of file names");
    // The first file has depth 0, so includes work at depths 0 to 7 and are refused at 8. A file
    // that includes itself stops there instead of recursing without end.
    if (depth >= kMaxIncludeDepth) where.Fail("includes nest too deep (a file includes itself?)");
    for (const Json& name : *include) {
      if (!name.is_string() || name.get<std::string>().empty()) where.Fail("expected a file name, got " + Describe(name));
      // Counted across the whole tree, since the depth limit alone does not bound the number of
      // files: a few wide levels multiply quickly. A file included twice counts twice and is built
      // twice.
      if (++sources.included > kMaxSceneIncludes) {
        where.Fail("more than " + std::to_string(kMaxSceneIncludes) + " files included in one scene");
      }
      // Relative to the including file: "b.json" named in "rooms/a.json" is read from
      // "rooms/b.json".
      const std::filesystem::path file = folder / name.get<std::string>();
      const Result<std::string> included = ReadSceneFile(file);
      if (!included) where.Fail(included.Error());
      const std::string& included_origin = sources.origins.emplace_back(file.string());
      builder.SetFile(included_origin);
      BuildDescription(builder, *included, included_origin, file.parent_path(), sources, depth + 1);
    }
    where.field.clear();
  }
  // The includes left the builder pointing at their own names; without this, errors in this file's
  // objects would blame the last file included.
  builder.SetFile(origin);
  auto objects = root.find("objects");
  // A file may consist of includes alone.
  if (objects == root.end()) return;
  if (!objects->is_array()) {
    where.field = "objects";
    where.Fail("expected an array of objects");
  }
  for (const Json& node : *objects) builder.BuildObject(node, nullptr, "");
}

// Runs both passes and turns a LoadFailure from either into a Status. `sources` is local here so
// that the parsed trees last through Finish.
Status LoadDescription(Scene& scene, const ComponentRegistry& registry, std::string_view text,
                       const std::string& origin, const std::filesystem::path& folder) {
  Sources sources;
  Builder builder(scene, registry, origin);
  try {
    BuildDescription(builder, text, origin, folder, sources, 0);
    // Paths are looked up in the whole scene, so an object can refer to one from another included
    // file or to one that was there before this load.
    builder.Finish([&scene](const std::string& path) { return scene.FindByPath(path); });
  } catch (const LoadFailure& failure) {
    builder.Abandon();
    return Fail(failure.what());
  }
  return {};
}

}  // namespace

// [SECTION] Scene files ---------------------------------------------------------------

Status LoadSceneText(Scene& scene, const ComponentRegistry& registry, std::string_view text,
                     const std::string& origin) {
  // Text has no folder of its own, so its includes are taken relative to the working directory.
  return LoadDescription(scene, registry, text, origin, std::filesystem::current_path());
}

Status LoadSceneFile(Scene& scene, const ComponentRegistry& registry, const std::filesystem::path& file) {
  const Result<std::string> text = ReadSceneFile(file);
  if (!text) return Fail(text.Error());
  return LoadDescription(scene, registry, *text, file.string(), file.parent_path());
}

// [SECTION] Templates -----------------------------------------------------------------

JsonTemplateLibrary::JsonTemplateLibrary(const ComponentRegistry& registry)
    : registry_(&registry), loaded_(std::make_unique<Scene>(loaded_log_)) {}

JsonTemplateLibrary::~JsonTemplateLibrary() = default;

// Stops at the first file that fails; templates loaded from earlier files stay available.
Status JsonTemplateLibrary::LoadFolder(const std::filesystem::path& folder) {
  // Through the asset reader: a package lists its folders by their index, not a directory.
  const Result<std::vector<std::string>> names = Assets().List(folder);
  if (!names) return Fail(names.Error());
  std::vector<std::filesystem::path> files;
  for (const std::string& name : *names) {
    // The extension must match exactly, case included: "Door.JSON" is passed over.
    if (std::filesystem::path(name).extension() == ".json") files.push_back(folder / name);
  }
  for (const auto& file : files) {
    const Result<std::string> text = ReadSceneFile(file);
    if (!text) return Fail(text.Error());
    const std::string origin = file.string();
    const std::string name = file.stem().string();
    Json root;
    try {
      root = ParseJson(*text, origin);
      // The object test comes first because value() throws on anything but an object. Templates
      // are filed under the file's stem, so "Door.json" has to hold an object named "Door".
      if (!root.is_object() || root.value("name", std::string()) != name) {
        Where{&origin, "", "name"}.Fail("a template holds one object named after its file (\"" + name + "\")");
      }
    } catch (const LoadFailure& failure) {
      return Fail(failure.what());
    }
    // Built now, so a broken template is refused at load time, not mid-game; a template
    // loaded again replaces the earlier one.
    if (auto old = templates_.find(name); old != templates_.end()) {
      // The earlier copy goes before the new one is built, so if building then fails, the name has
      // no template until a later load succeeds.
      if (GameObject* previous = loaded_->Resolve(old->second.loaded)) loaded_->DestroyImmediate(*previous);
      templates_.erase(old);
    }
    Builder builder(*loaded_, *registry_, origin);
    try {
      GameObject& built = builder.BuildObject(root, nullptr, "");
      // Paths start at the template's own root: "" or "." is the root itself, and others are
      // looked up below it with FindChild.
      builder.Finish([&built](const std::string& path) { return path.empty() || path == "." ? &built : built.FindChild(path); });
      // The tree may be moved only now that Finish is done, because the builder's pending
      // components point into `root`. The loaded copy is kept by id, so later uses can find out
      // that it is gone.
      templates_[name] = Template{origin, std::move(root), built.Id()};
    } catch (const LoadFailure& failure) {
      builder.Abandon();
      return Fail(failure.what());
    }
  }
  return {};
}

namespace {

// The loaded template's settings onto its new copy, object by object in hierarchy order
// (the copy was built from the same description, so the two match).
void TakeSettingsFrom(GameObject& loaded, GameObject& copy) {
  const auto& from = loaded.Components();
  const auto& to = copy.Components();
  // Pairs components by position and stops at the shorter list, so an extra component on either
  // side is left as it is.
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) CopySettingValues(*from[i], *to[i]);
  // Uses the object's own flag, not one affected by its parents, which are handled by their own
  // step of the recursion.
  copy.SetActive(loaded.ActiveSelf());
  const auto& from_children = loaded.Children();
  const auto& to_children = copy.Children();
  for (size_t i = 0; i < from_children.size() && i < to_children.size(); ++i) {
    TakeSettingsFrom(*from_children[i], *to_children[i]);
  }
}

}  // namespace

// Builds a fresh copy from the stored JSON under `parent`, or at the top level if that is null.
// Both an unknown name and a failed build give nullptr.
GameObject* JsonTemplateLibrary::Instantiate(Scene& scene, std::string_view name, GameObject* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) return nullptr;
  const Template& entry = it->second;
  Builder builder(scene, *registry_, entry.origin);
  try {
    GameObject& root = builder.BuildObject(entry.json, parent, "");
    // Resolving from this copy's root ties its references to its own objects, not to those of the
    // loaded template or of another copy.
    builder.Finish([&root](const std::string& path) { return path.empty() || path == "." ? &root : root.FindChild(path); });
    // Comes after Finish, so activation happens with the file's values and the loaded copy's
    // settings land afterwards. If the loaded copy no longer exists, the file's values stand.
    if (GameObject* loaded = loaded_->Resolve(entry.loaded)) TakeSettingsFrom(*loaded, root);
    return &root;
  } catch (const LoadFailure&) {
    // Checked at load time, so only an engine fault gets here; leave nothing behind.
    builder.Abandon();
    return nullptr;
  }
}

// These are the copies Instantiate reads from, so a setting changed on one of them shows up in
// objects made later; the stored JSON still decides which objects and components are built.
std::vector<GameObject*> JsonTemplateLibrary::LoadedObjects() const { return loaded_->AllObjects(); }

}  // namespace lagoon
