// CopySettingValues: the value settings of one component read in field order, then written
// in the same order into another.
#include "engine/scene/field_copy.h"

#include <variant>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace lagoon {

namespace {

using Value = std::variant<bool, int32_t, float, std::string, Vec2, Vec3, std::vector<bool>, std::vector<std::string>>;

// Walks a field list; in Read mode it records each value setting, in Write mode it hands
// them back in the same order.
class SettingCopier final : public FieldVisitor {
 public:
  enum class Mode { Read, Write };
  explicit SettingCopier(Mode mode, std::vector<Value>& values) : mode_(mode), values_(values) {}

  void Bool(std::string_view, bool& value, FieldKind kind) override { Plain(value, kind); }
  void Int(std::string_view, int32_t& value, FieldKind kind) override { Plain(value, kind); }
  void Float(std::string_view, float& value, FieldKind kind) override { Plain(value, kind); }
  void String(std::string_view, std::string& value, FieldKind kind) override { Plain(value, kind); }
  void Vector2(std::string_view, Vec2& value, FieldKind kind) override { Plain(value, kind); }
  void Vector3(std::string_view, Vec3& value, FieldKind kind) override { Plain(value, kind); }
  void BoolArray(std::string_view, std::span<bool> values, FieldKind kind) override {
    if (kind != FieldKind::Setting) return;
    if (mode_ == Mode::Read) {
      values_.emplace_back(std::vector<bool>(values.begin(), values.end()));
      return;
    }
    if (const auto* stored = Next<std::vector<bool>>()) {
      for (size_t i = 0; i < values.size() && i < stored->size(); ++i) values[i] = (*stored)[i];
    }
  }
  void Strings(std::string_view, StringList& list, FieldKind kind) override {
    if (kind != FieldKind::Setting) return;
    if (mode_ == Mode::Read) {
      std::vector<std::string> copy;
      for (size_t i = 0; i < list.Size(); ++i) copy.push_back(list.At(i));
      values_.emplace_back(std::move(copy));
      return;
    }
    if (const auto* stored = Next<std::vector<std::string>>()) {
      list.Resize(stored->size());
      for (size_t i = 0; i < stored->size(); ++i) list.At(i) = (*stored)[i];
    }
  }
  void Reference(std::string_view, ReferenceSlot&, FieldKind) override {}
  void References(std::string_view, ReferenceList&, FieldKind) override {}
  void Event(std::string_view, EventBinding&, FieldKind) override {}

 private:
  template <class T>
  void Plain(T& value, FieldKind kind) {
    if (kind != FieldKind::Setting) return;
    if (mode_ == Mode::Read) {
      values_.emplace_back(value);
    } else if (const T* stored = Next<T>()) {
      value = *stored;
    }
  }
  // The next recorded value when it has the expected type; a field list that differs
  // between the two (it never should for one type) stops the copy there.
  template <class T>
  const T* Next() {
    if (next_ >= values_.size()) return nullptr;
    const T* stored = std::get_if<T>(&values_[next_]);
    if (stored == nullptr) {
      next_ = values_.size();
      return nullptr;
    }
    ++next_;
    return stored;
  }

  Mode mode_;
  std::vector<Value>& values_;
  size_t next_ = 0;
};

}  // namespace

void CopySettingValues(Component& from, Component& to) {
  if (from.TypeName() != to.TypeName()) return;
  std::vector<Value> values;
  SettingCopier reader(SettingCopier::Mode::Read, values);
  from.DescribeFields(reader);
  SettingCopier writer(SettingCopier::Mode::Write, values);
  to.DescribeFields(writer);
}

}  // namespace lagoon
