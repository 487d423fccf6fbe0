// The animation module's component and its field list.
#include "engine/anim/animator.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace lagoon {

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>(); }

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

}  // namespace lagoon
