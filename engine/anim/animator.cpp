// Animator: an animation controller's named boolean parameters.
#include "engine/anim/animator.h"

namespace lagoon {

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
