// Event bindings: operations named in scene data, called when something happens.
#include "engine/scene/event_binding.h"

#include "engine/scene/game_object.h"

namespace lagoon {

std::string EventCall::Describe() const {
  std::string text = target_path + ":" + component + "." + operation;
  for (const std::string& arg : args) text += " " + arg;
  return text;
}

// A failing call does not stop the ones after it; only the first problem is kept, prefixed with
// the call's description.
std::string EventBinding::Invoke() const {
  std::string first_problem;
  for (const EventCall& call : calls) {
    GameObject* target = call.target.Get();
    if (target == nullptr || call.info == nullptr) continue;
    // Looked up on each invocation rather than held from load, so a component the target no longer
    // has is skipped without a problem.
    Component* component = target->GetComponent(call.component);
    if (component == nullptr) continue;
    std::string problem = call.info->call(*component, call.args);
    if (!problem.empty() && first_problem.empty()) first_problem = call.Describe() + ": " + problem;
  }
  return first_problem;
}

}  // namespace lagoon
