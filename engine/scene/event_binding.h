// Event bindings: which operations a control or a play area calls, as scene data. Each call
// names a target object, a component type on it and one of that type's registered
// operations with its text arguments; the loader checks all of it when the scene loads.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/handle.h"

namespace lagoon {

struct EventCall {
  std::string target_path;
  std::string component;
  std::string operation;
  std::vector<std::string> args;
  // Resolved at load.
  Handle<GameObject> target;
  const OperationInfo* info = nullptr;

  std::string Describe() const;  // "Manager:ManagerScript.ThrowPoint arg..."
};

class EventBinding {
 public:
  // Calls every operation in order; a call whose target is gone is skipped. Returns the
  // first problem (an argument the operation cannot read), or "".
  std::string Invoke() const;
  bool Empty() const { return calls.empty(); }

  std::vector<EventCall> calls;
};

}  // namespace lagoon
