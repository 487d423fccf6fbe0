// A headless game for benchmarks, on a throw-away save folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/session.h"

namespace lagoon::bench {

inline std::unique_ptr<Session> MakeSession() {
  SessionOptions options;
  options.assets_dir = LAGOON_ASSETS_DIR;
  options.data_dir = std::filesystem::temp_directory_path() / ("lagoon-bench-" + std::to_string(::getpid()));
  options.clock = LocalDateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  options.language_code = "en";
  Result<std::unique_ptr<Session>> session = Session::Create(options);
  if (!session) throw std::runtime_error(session.Error());
  return std::move(*session);
}

}  // namespace lagoon::bench
