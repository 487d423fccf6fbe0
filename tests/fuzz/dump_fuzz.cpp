// Fuzzes the state dump with any strings: each line of the input is one string, and its first
// byte, modulo six, says what it is ('0' a log line, '1' a clip played, '2' a new object's
// name, '3' a child object's, '4' a field's name, '5' its value). The scene and records are
// dumped, and the dump's text must read back as JSON: the same JSON when every string was UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/data/state_dump.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace {

using Json = nlohmann::ordered_json;

// Fields named and filled by the input; a name may repeat or be empty.
class FuzzFields final : public lagoon::Component {
  LAGOON_COMPONENT(FuzzFields)

 public:
  void DescribeFields(lagoon::FieldVisitor& fields) override {
    for (auto& [name, value] : named) fields.String(name, value, lagoon::FieldKind::Setting);
    lagoon::StringListField(fields, "values", values, lagoon::FieldKind::State);
  }

  std::vector<std::pair<std::string, std::string>> named;
  std::vector<std::string> values;
};

enum class Part { LogLine, Clip, Object, ChildObject, FieldName, FieldValue, Count };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The backend outlives the scene: a source's OnDestroy stops its sound through it.
  lagoon::Log log;
  double time = 0.0;
  lagoon::NullAudioBackend audio(&time);
  lagoon::Scene scene(log, lagoon::LocalDateTime::FromCivil(2026, 1, 1, 12, 0, 0));
  scene.GetServices().audio = &audio;
  lagoon::GameObject* object = &scene.CreateObject("Root");
  auto* source = object->AddComponent<lagoon::AudioSource>();
  auto* fields = object->AddComponent<FuzzFields>();

  size_t objects = 1;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t cut = rest.find('\n');
    const std::string_view line = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (line.empty()) continue;
    const auto part = static_cast<Part>(static_cast<uint8_t>(line[0]) % static_cast<int>(Part::Count));
    const std::string text(line.substr(1));
    switch (part) {
      case Part::LogLine: log.Write(text); break;
      case Part::Clip:
        time += 0.25;
        source->clip = text;
        source->PlayOneShot(text);
        break;
      case Part::Object:
      case Part::ChildObject:
        object = &scene.CreateObject(text, part == Part::ChildObject ? object : nullptr);
        source = object->AddComponent<lagoon::AudioSource>();
        fields = object->AddComponent<FuzzFields>();
        ++objects;
        break;
      case Part::FieldName: fields->named.emplace_back(text, ""); break;
      case Part::FieldValue:
        if (!fields->named.empty()) fields->named.back().second = text;
        fields->values.push_back(text);
        break;
      case Part::Count: break;
    }
  }

  Json dump;
  dump["wall_clock"] = scene.Wall().Now().ToText();
  lagoon::DumpRecords(log, audio, dump);
  dump["objects"] = lagoon::DumpObjects(scene);
  if (dump["objects"].size() != objects) std::abort();

  // Bytes that are not UTF-8 become U+FFFD here; the game's own writer is not this lenient.
  const std::string text = dump.dump(2, ' ', false, Json::error_handler_t::replace);
  const Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) std::abort();
  if (parsed["log"].size() != dump["log"].size() || parsed["audio"].size() != dump["audio"].size() ||
      parsed["objects"].size() != objects) {
    std::abort();
  }
  // Nothing was replaced (dropping the bad bytes writes the same text): it reads back whole.
  const bool all_utf8 = dump.dump(2, ' ', false, Json::error_handler_t::ignore) == text;
  if (all_utf8 && parsed != dump) std::abort();
  return 0;
}
