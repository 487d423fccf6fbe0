// The desktop's UrlOpener: SDL_OpenURL, which hands the address to the system's browser
// without a shell.
#pragma once

#include "engine/platform/url_opener.h"

namespace lagoon {

class SdlUrlOpener final : public UrlOpener {
 public:
  Status Open(const std::string& url) override;
};

}  // namespace lagoon
