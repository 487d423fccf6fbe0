// Reading scene and template files for the loader: a file's text within the size limit, and
// its JSON within the nesting limit (the limits are in scene_loader.h).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace lagoon {

// One error, already phrased for the user ("FILE:LINE:COL: ..."); thrown inside the loader
// only.
struct LoadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses JSON text; throws LoadFailure naming `origin`, the line and the column.
nlohmann::ordered_json ParseJson(std::string_view text, const std::string& origin);

// A whole scene or template file; refuses folders, devices and files over the limit
// without reading more than the limit.
Result<std::string> ReadSceneFile(const std::filesystem::path& file);

}  // namespace lagoon
