// The operating system's own description on a POSIX system: the kernel's name, release and
// processor from uname. A port without uname replaces this file.
#include <sys/utsname.h>

#include <string>

#include "engine/platform/platform.h"

namespace lagoon {

std::string SystemDescription() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

}  // namespace lagoon
