// The machine's zone offset from POSIX's localtime_r, whose broken-down time carries it.
#include "engine/base/zone_offset.h"

#include <time.h>

namespace lagoon {

std::optional<int64_t> SystemZoneOffset(std::time_t instant) {
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr) return std::nullopt;
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace lagoon
