// Animator: an animation controller's named boolean parameters.
#include "engine/anim/animator.h"

#include "engine/scene/fields.h"

namespace lagoon {

namespace {

// The names are a setting; their values are runtime state. One list field carries both
// through the loader (names) and the dump (name -> value).
class ParameterNames final : public FieldVisitor::StringList {
 public:
  explicit ParameterNames(std::vector<Animator::Parameter>& parameters) : parameters_(parameters) {}
  size_t Size() const override { return parameters_.size(); }
  void Resize(size_t size) override { parameters_.resize(size); }
  std::string& At(size_t index) override { return parameters_[index].name; }

 private:
  std::vector<Animator::Parameter>& parameters_;
};

}  // namespace

void Animator::DescribeFields(FieldVisitor& fields) {
  ParameterNames names(parameters_);
  fields.Strings("parameters", names, FieldKind::Setting);
  for (Parameter& p : parameters_) fields.Bool(p.name, p.value, FieldKind::State);
}

// Finds parameters by a linear scan, so a repeated name reaches only its first entry.
// SetParameterNames replaces the whole list and its values, while SetBool changes only entries
// already there.
void Animator::SetBool(std::string_view name, bool value) {
  for (Parameter& p : parameters_) {
    if (p.name == name) {
      p.value = value;
      return;
    }
  }
}

bool Animator::GetBool(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return p.value;
  }
  return false;
}

void Animator::SetParameterNames(const std::vector<std::string>& names) {
  parameters_.clear();
  for (const std::string& name : names) parameters_.push_back({name, false});
}

}  // namespace lagoon
