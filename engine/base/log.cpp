// The diagnostic log: the recent lines kept, optionally echoed.
#include "engine/base/log.h"

namespace lagoon {

void Log::Write(std::string_view line) {
  lines_.Push(line);
  if (echo_ != nullptr) {
    std::fprintf(echo_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(echo_);
  }
}

}  // namespace lagoon
