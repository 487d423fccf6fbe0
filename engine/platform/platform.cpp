// The device's language and operating system, read from the environment.
#include "engine/platform/platform.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

namespace lagoon {

std::string SystemLanguageCode() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string code;
    for (const char* c = value; *c != '\0' && std::isalpha(static_cast<unsigned char>(*c)); ++c) {
      code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    if (code == "c" || code == "posix" || code.size() < 2 || code.size() > 3) return "en";
    return code;
  }
  return "en";
}

std::string SystemDescription() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

}  // namespace lagoon
