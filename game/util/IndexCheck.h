// IndexCheck: the guard on indices that callers pass into the game's fixed arrays (flags,
// sprites). A bad index is a caller's mistake: it is logged and changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/result.h"

namespace lagoon {

class Component;

// Ok when `first <= index <= last`. Otherwise one line naming `operation` and the index goes
// to the component's scene log, and the same line comes back as the failure.
Status CheckIndex(const Component& component, std::string_view operation, int64_t index, int64_t first,
                  int64_t last);

}  // namespace lagoon
