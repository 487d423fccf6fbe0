// The one question the clock asks the operating system: how far the machine's zone is from
// UTC at an instant. Its POSIX answer is posix_zone_offset.cpp; a port replaces that file.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace lagoon {

// Seconds the machine's zone is ahead of UTC at `instant` (negative west of Greenwich), from
// the TZ database (TZ, else /etc/localtime); nullopt when the system cannot say.
std::optional<int64_t> SystemZoneOffset(std::time_t instant);

}  // namespace lagoon
