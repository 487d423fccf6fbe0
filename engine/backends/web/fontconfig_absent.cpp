// Where there is no font configuration (the browser), no face is installed: the UI's faces
// are the copies shipped in assets/fonts/.
#include "engine/backends/fontconfig/fontconfig_lookup.h"

namespace lagoon {

std::optional<std::filesystem::path> FontconfigFile(std::string_view, std::string_view) { return std::nullopt; }

}  // namespace lagoon
