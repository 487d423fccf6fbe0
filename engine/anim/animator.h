// Animator: an animation controller reduced to what the game drives: named boolean
// parameters, listed in the controller's fixed order. The renderer reads them to pose the
// model; the game only sets and reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace lagoon {

class Animator : public Component {
  LAGOON_COMPONENT(Animator)

 public:
  struct Parameter {
    std::string name;
    bool value = false;
  };

  void DescribeFields(FieldVisitor& fields) override;

  // Parameters in the controller's order.
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  // Sets a parameter; a name the controller does not have is ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for an unknown name
  // The controller's parameter names, in order (scene data); values start false.
  void SetParameterNames(const std::vector<std::string>& names);

 private:
  std::vector<Parameter> parameters_;
};

}  // namespace lagoon
