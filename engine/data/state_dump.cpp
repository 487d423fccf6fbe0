// The state dump: every object of a scene and each component's fields, the log and the
// sounds played, as JSON.
#include "engine/data/state_dump.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/decimal.h"
#include "engine/base/number_text.h"
#include "engine/scene/fields.h"

namespace lagoon {

namespace {

using Json = nlohmann::ordered_json;

// Turns a scene's objects, the log and the audio history into JSON that keeps its keys in the
// order they were written. DumpObjects walks the scene and calls DumpFields for each component,
// whose own DescribeFields then drives a DumpVisitor that fills in one JSON object. Floats in
// fields and transforms pass through JsonFloat, so they read as short decimals. DumpRecords adds
// the log and sounds to a dump the caller holds, and DumpText turns the finished value into a
// string. A reference without a target is written as null.
Json ReferenceJson(GameObject* target) { return target != nullptr ? Json(target->Path()) : Json(nullptr); }

class DumpVisitor final : public FieldVisitor {
 public:
  // Holds a reference to the caller's JSON and writes straight into it, so `out` must outlive the
  // visitor.
  explicit DumpVisitor(Json& out) : out_(out) {}
  void Bool(std::string_view name, bool& value, FieldKind) override { Put(name, value); }
  void Int(std::string_view name, int32_t& value, FieldKind) override { Put(name, value); }
  void Float(std::string_view name, float& value, FieldKind) override { Put(name, JsonFloat(value)); }
  void String(std::string_view name, std::string& value, FieldKind) override { Put(name, value); }
  void Vector2(std::string_view name, Vec2& value, FieldKind) override {
    Put(name, Json::array({JsonFloat(value.x), JsonFloat(value.y)}));
  }
  void Vector3(std::string_view name, Vec3& value, FieldKind) override { Put(name, DumpVec(value)); }
  void BoolArray(std::string_view name, std::span<bool> values, FieldKind) override {
    Json array = Json::array();
    for (bool v : values) array.push_back(v);
    Put(name, std::move(array));
  }
  void Reference(std::string_view name, ReferenceSlot& slot, FieldKind) override {
    Put(name, ReferenceJson(slot.Target()));
  }
  void Strings(std::string_view name, StringList& list, FieldKind) override {
    Json array = Json::array();
    for (size_t i = 0; i < list.Size(); ++i) array.push_back(list.At(i));
    Put(name, std::move(array));
  }
  void Event(std::string_view name, EventBinding& binding, FieldKind) override {
    Json array = Json::array();
    for (const EventCall& call : binding.calls) array.push_back(call.Describe());
    Put(name, std::move(array));
  }
  void References(std::string_view name, ReferenceList& list, FieldKind) override {
    Json array = Json::array();
    // An empty slot still adds a null, so positions in the array match the slots of the list.
    for (size_t i = 0; i < list.Size(); ++i) array.push_back(ReferenceJson(list.Slot(i).Target()));
    Put(name, std::move(array));
  }

 private:
  // The field name is the key, so names must differ within a component: a repeated one overwrites
  // the earlier value.
  void Put(std::string_view name, Json value) { out_[std::string(name)] = std::move(value); }
  Json& out_;
};

}  // namespace

Json JsonFloat(float value) {
  // JSON has no number for NaN or the infinities, so they become strings and stay distinguishable
  // in the dump.
  if (!std::isfinite(value)) return Json(std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"));
  if (value == 0.0f) return Json(0.0);  // no "-0" in a dump
  // The shortest text that reads back as the float, read as a double: 0.1f dumps as 0.1.
  double shown = static_cast<double>(value);
  // Widening alone would turn 0.1f into 0.10000000149011612; parsing its short text "0.1" as a
  // double gives 0.1.
  ParseDecimal(ShortestText(value), shown);
  return Json(shown);
}

Json DumpVec(Vec3 v) { return Json::array({JsonFloat(v.x), JsonFloat(v.y), JsonFloat(v.z)}); }

// The component is taken as non-const because DescribeFields hands out mutable references;
// DumpVisitor only reads through them.
Json DumpFields(Component& component) {
  Json fields = Json::object();
  DumpVisitor visitor(fields);
  component.DescribeFields(visitor);
  return fields;
}

Json DumpObjects(const Scene& scene) {
  // Starting from an explicit array makes an empty scene dump as [] rather than null.
  Json objects = Json::array();
  for (GameObject* object : scene.AllObjects()) {
    Json entry;
    entry["path"] = object->Path();
    entry["name"] = object->Name();
    entry["active"] = object->ActiveSelf();
    entry["position"] = DumpVec(object->Position());
    entry["rotation"] = DumpVec(object->Euler());
    entry["scale"] = DumpVec(object->LocalScale());
    Json components = Json::object();
    for (const auto& component : object->Components()) {
      components[std::string(component->TypeName())] = DumpFields(*component);
    }
    entry["components"] = std::move(components);
    objects.push_back(std::move(entry));
  }
  return objects;
}

// Sets four keys in `dump` and leaves its other entries alone, so it can follow DumpObjects on the
// same value.
void DumpRecords(const Log& log, const NullAudioBackend& audio, nlohmann::ordered_json& dump) {
  Json lines = Json::array();
  for (const std::string& line : log.Lines()) lines.push_back(line);
  dump["log"] = std::move(lines);
  dump["log_dropped"] = log.Lines().Dropped();
  Json played = Json::array();
  // A time of 1.2345678 is written as 1.234568.
  for (const NullAudioBackend::Played& one : audio.History()) {
    // Microseconds are plenty; more digits only show the float sum of the frame steps.
    played.push_back({{"clip", one.clip}, {"source", one.source}, {"time", std::round(one.time * 1e6) / 1e6}});
  }
  dump["audio"] = std::move(played);
  dump["audio_dropped"] = audio.History().Dropped();
}

// The `false` keeps valid non-ASCII characters as UTF-8 instead of escaping them.
std::string DumpText(const nlohmann::ordered_json& dump, int indent) {
  return dump.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace lagoon
