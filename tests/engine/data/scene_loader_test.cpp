// Scene files: what loads, and that every broken file is refused with file, object and
// field named, leaving the scene as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/scene_loader.h"
#include "engine/data/state_dump.h"
#include "engine/register.h"
#include "engine/scene/fields.h"
#include "engine/ui/text.h"

namespace lagoon {
namespace {

// A component with one field of each sort the tests need: numbers, a vector, runtime state, a
// reference to a component and a list of references to objects. Scene files name it "Pointer" and
// set its fields by the names given in DescribeFields.
class Pointer : public Component {
  LAGOON_COMPONENT(Pointer)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Float("speed", speed, FieldKind::Setting);
    fields.Int("count", count, FieldKind::Setting);
    // A State field appears in the dump but is refused in a scene file as an unknown field, unlike
    // the Setting fields around it.
    fields.Int("frames", frames, FieldKind::State);
    fields.Vector3("home", home, FieldKind::Setting);
    // References must be present in the file, if only as null, while a setting left out keeps its
    // default.
    ReferenceField(fields, "label", label);
    ReferenceListField(fields, "marks", marks);
  }
  float speed = 1.0f;
  int32_t count = 0;
  int32_t frames = 0;
  Vec3 home{0.0f};
  // The file gives an object's path, and the loader looks for a Text on that object; an object
  // without one is an error.
  Handle<Text> label;
  std::vector<Handle<GameObject>> marks;
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Both registrations must come before any load, because a component type missing from the
  // registry is refused.
  SceneLoaderTest() {
    RegisterEngineComponents(registry_);
    registry_.Register<Pointer>();
  }
  Status Load(const std::string& text) { return LoadSceneText(scene_, registry_, text, "main.json"); }

  ComponentRegistry registry_;
  Log log_;
  Scene scene_{log_};
};

// Boss refers to Canvas and its label before either is listed, so references can be resolved only
// after all objects exist. Canvas is inactive, which must not hide it or its child from a path
// lookup.
constexpr const char* kGood = R"({"objects": [
  {"name": "Boss", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 180, 0],
   "components": {"Pointer": {"speed": 2.5, "count": 3, "home": [0, 2.5, -11.55],
                              "label": "Canvas/Label", "marks": ["Canvas", null]}}},
  {"name": "Canvas", "active": false, "children": [
     {"name": "Label", "components": {"Text": {"text": "hello"}}}]}
]})";

TEST_F(SceneLoaderTest, LoadsObjectsSettingsAndReferences) {
  ASSERT_TRUE(Load(kGood).Ok());
  GameObject* boss = scene_.FindByPath("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->Tag(), "Player");
  EXPECT_EQ(boss->Layer(), 8);
  EXPECT_EQ(boss->LocalPosition(), Vec3(1, 2, 3));
  auto* pointer = boss->GetComponent<Pointer>();
  EXPECT_EQ(pointer->speed, 2.5f);
  EXPECT_EQ(pointer->count, 3);
  EXPECT_EQ(pointer->home, Vec3(0, 2.5f, -11.55f));
  ASSERT_TRUE(pointer->label);
  EXPECT_EQ(pointer->label->text, "hello");
  // The null entry keeps its place as an empty handle, so the list still has two items.
  ASSERT_EQ(pointer->marks.size(), 2u);
  EXPECT_EQ(pointer->marks[0].Get(), scene_.FindByPath("Canvas"));
  EXPECT_FALSE(pointer->marks[1]);
  EXPECT_FALSE(scene_.FindByPath("Canvas")->ActiveSelf());

  const auto dump = DumpObjects(scene_);
  // Three objects: Boss, Canvas and Canvas/Label, each parent ahead of its child, which is why the
  // label is at index 2.
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[0]["components"]["Pointer"]["label"], "Canvas/Label");
  // The float nearest -11.55 widens to about -11.5500002 as a double, so a plain conversion would
  // not compare equal here.
  EXPECT_EQ(dump[0]["components"]["Pointer"]["home"][2], -11.55);  // floats dump as written
  EXPECT_EQ(dump[0]["components"]["Pointer"]["frames"], 0);        // runtime state is dumped too
  EXPECT_EQ(dump[2]["path"], "Canvas/Label");
}

// Every case loads into the same scene, so each refusal must leave it empty for the next one. The
// message is searched for within the error, which lets a case leave out the file name or, for the
// syntax error, the column.
TEST_F(SceneLoaderTest, RefusesBrokenFilesNamingWhereAndWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::string pointer_ok = R"("label": null, "marks": [])";
  // Cases aimed at another Pointer field still give both label and marks, otherwise the missing
  // reference could be reported instead. The last case shows that a nested object is named by its
  // full path, "P/A", and a list entry by its index.
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "main.json:2:"},
      {R"([])", "main.json: expected an object"},
      {R"({"objects": [{"tag": "x"}]})", "main.json: name: every object needs"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "main.json: object \"A\": colour: unknown key"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "object \"A\": position: expected an array of 3 numbers"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "object \"A\": layer: expected a layer number"},
      {R"({"objects": [{"name": "A", "components": {"Teleporter": {}}}]})", "object \"A\": Teleporter: unknown component type"},
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"label": null, "marks": [], "sped": 1}}}]})",
       "object \"A\": Pointer.sped: unknown field"},
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"label": null, "marks": [], "speed": "fast"}}}]})",
       "object \"A\": Pointer.speed: expected a number"},
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"label": null, "marks": [], "count": 1.5}}}]})",
       "object \"A\": Pointer.count: expected a whole number"},
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"label": null, "marks": [], "frames": 3}}}]})",
       "Pointer.frames: unknown field"},  // runtime state is not a setting
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"marks": []}}}]})",
       "object \"A\": Pointer.label: missing reference"},
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"label": "Nowhere", "marks": []}}}]})",
       "object \"A\": Pointer.label: no object at path \"Nowhere\""},
      {R"({"objects": [{"name": "A", "components": {"Pointer": {"label": "A", "marks": []}}}]})",
       "object \"A\": Pointer.label: object \"A\" has no Text component"},
      {R"({"objects": [{"name": "P", "children": [{"name": "A", "components": {"Pointer": {"label": null, "marks": [5]}}}]}]})",
       "object \"P/A\": Pointer.marks[0]: expected an object path or null"},
  };
  for (const Case& c : cases) {
    const Status result = Load(c.text);
    EXPECT_FALSE(result.Ok()) << c.text;
    EXPECT_NE(result.Error().find(c.message), std::string::npos) << "got: " << result.Error() << "\nwanted: " << c.message;
    EXPECT_TRUE(scene_.Roots().empty()) << "left objects behind for " << c.text;
  }
}

TEST_F(SceneLoaderTest, IncludedFilesJoinTheSceneAndReferencesCrossThem) {
  const auto folder = std::filesystem::temp_directory_path() / ("lagoon-include-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "parts");
  // Boss, in the main file, refers to an object that only the included file defines, so both files
  // must be built before references are resolved.
  std::ofstream(folder / "main.json") << R"({"include": ["parts/ui.json"], "objects": [
      {"name": "Boss", "components": {"Pointer": {"label": "Canvas/Label", "marks": []}}}]})";
  std::ofstream(folder / "parts" / "ui.json")
      << R"({"objects": [{"name": "Canvas", "children": [{"name": "Label", "components": {"Text": {}}}]}]})";
  ASSERT_TRUE(LoadSceneFile(scene_, registry_, folder / "main.json").Ok());
  EXPECT_EQ(scene_.FindByPath("Boss")->GetComponent<Pointer>()->label.Get(),
            scene_.FindByPath("Canvas/Label")->GetComponent<Text>());

  // Errors name the included file; a file that includes itself is refused, not followed forever.
  std::ofstream(folder / "parts" / "ui.json") << R"({"objects": [{"name": "Canvas", "colour": 3}]})";
  // scene_ already holds the objects loaded above, so the refusals use a fresh scene whose roots
  // can be checked for being empty.
  Log log;
  Scene broken(log);
  Status result = LoadSceneFile(broken, registry_, folder / "main.json");
  EXPECT_NE(result.Error().find("ui.json: object \"Canvas\": colour: unknown key"), std::string::npos) << result.Error();
  // An include is resolved against the folder of the file that names it: here "ui.json" means
  // parts/ui.json again. Resolved against main.json's folder it would not exist, and the error
  // would be "cannot open". The depth limit is what ends the loop.
  std::ofstream(folder / "parts" / "ui.json") << R"({"include": ["ui.json"]})";
  result = LoadSceneFile(broken, registry_, folder / "main.json");
  EXPECT_NE(result.Error().find("nest too deep"), std::string::npos) << result.Error();
  std::filesystem::remove(folder / "parts" / "ui.json");
  result = LoadSceneFile(broken, registry_, folder / "main.json");
  EXPECT_NE(result.Error().find("ui.json: cannot open"), std::string::npos) << result.Error();
  // Checked once after three refused loads, so none of them may have left an object behind.
  EXPECT_TRUE(broken.Roots().empty());
  std::filesystem::remove_all(folder);
}

TEST_F(SceneLoaderTest, TemplatesAreCheckedAtLoadAndClonedByName) {
  const auto folder = std::filesystem::temp_directory_path() / ("lagoon-templates-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Paths in a template start at its own root: "Tag" is the root's child and "." is the root
  // itself.
  std::ofstream(folder / "Fish.json") << R"({"name": "Fish", "scale": [0.5, 0.5, 0.5], "children": [
      {"name": "Tag", "components": {"Text": {"text": "fish"}}}],
      "components": {"Pointer": {"label": "Tag", "marks": ["."]}}})";
  auto library = std::make_unique<JsonTemplateLibrary>(registry_);
  ASSERT_TRUE(library->LoadFolder(folder).Ok());
  // The scene takes over the library, and the local pointer is null from here on.
  scene_.SetTemplates(std::move(library));

  GameObject* a = scene_.Instantiate("Fish");
  GameObject* b = scene_.Instantiate("Fish");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->LocalScale(), Vec3(0.5f));
  // Checked on the second clone, where a reference still pointing into the template or the first
  // clone would show as a different parent.
  EXPECT_EQ(b->GetComponent<Pointer>()->label->Owner().Parent(), b);  // references stay inside the clone
  EXPECT_EQ(b->GetComponent<Pointer>()->marks[0].Get(), b);
  // An unknown template name gives null, so callers have to check the result.
  EXPECT_EQ(scene_.Instantiate("Whale"), nullptr);

  // Ball.json joins Fish.json in the folder, and a second library reads both. The bad reference
  // must be reported by LoadFolder itself, before anything is instantiated.
  std::ofstream(folder / "Ball.json") << R"({"name": "Ball", "components": {"Pointer": {"label": "Nope", "marks": []}}})";
  JsonTemplateLibrary broken(registry_);
  const Status result = broken.LoadFolder(folder);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find("Ball.json: object \"Ball\": Pointer.label: no object at path \"Nope\""), std::string::npos)
      << result.Error();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lagoon
