// The check every web address passes before it is opened, and the headless opener.
#include "engine/platform/url_opener.h"

#include "engine/base/log.h"

namespace lagoon {

Status CheckWebAddress(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  std::string quoted(1, '"');  // built up in steps: g++ 12 misreads "\"" + string as overlapping
  quoted.append(url).push_back('"');
  if (url.substr(0, kScheme.size()) != kScheme) return Fail(quoted + " is not an https:// address");
  if (url.size() == kScheme.size() || url[kScheme.size()] == '/') return Fail(quoted + " names no host");
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return Fail(quoted + " holds a blank or a control character");
  }
  return {};
}

Status LoggingUrlOpener::Open(const std::string& url) {
  if (Status valid = CheckWebAddress(url); !valid) return valid;
  log_->Write("OpenURL " + url);
  return {};
}

}  // namespace lagoon
