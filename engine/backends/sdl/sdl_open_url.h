// Opening an address (a web page, a file:// folder) with the desktop's own handler, through
// SDL; no shell is involved, so no character of the address is ever interpreted.
#pragma once

#include <string>

#include "engine/base/result.h"

namespace lagoon {

Status SdlOpenUrl(const std::string& url);

}  // namespace lagoon
