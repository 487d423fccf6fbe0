// UrlOpener: showing a web page in the system's browser. The game hands over an address and
// reads nothing back. Every opener refuses anything but an https:// address; the headless
// one records the address in the log instead of opening it.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace lagoon {

class Log;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens `url`, or says why not (not https://, or the system could not).
  virtual Status Open(const std::string& url) = 0;
};

// What every opener checks first: an https:// address with a host, and no control
// characters or blanks that could make it two things.
Status CheckWebAddress(std::string_view url);

// The headless twin: writes "OpenURL <address>" to the log.
class LoggingUrlOpener final : public UrlOpener {
 public:
  explicit LoggingUrlOpener(Log& log) : log_(&log) {}
  Status Open(const std::string& url) override;

 private:
  Log* log_;
};

}  // namespace lagoon
