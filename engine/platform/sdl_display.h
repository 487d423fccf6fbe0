// The display's density as SDL reports it.
#pragma once

namespace lagoon {

// Diagonal dots per inch of the first display; 0 when SDL does not know.
float SdlDisplayDpi();

}  // namespace lagoon
