// The index guard of the game's fixed arrays.
#include "game/util/IndexCheck.h"

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace lagoon {

// Both bounds are inclusive: with 0 to 7, index 7 passes and 8 fails. A `last` below `first`
// rejects every index.
Status CheckIndex(const Component& component, std::string_view operation, int64_t index, int64_t first,
                  int64_t last) {
  if (index >= first && index <= last) return {};
  std::string line = std::string(operation) + ": index " + std::to_string(index) + " is outside " +
                     std::to_string(first) + " to " + std::to_string(last);
  // Logged before the move below, which may leave `line` empty.
  component.GetScene().GetLog().Write(line);
  return Fail(std::move(line));
}

}  // namespace lagoon
