// A session for one fuzz input: the given assets, a fresh store each time (so one input always
// runs the same way), a fixed wall clock and language.
#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/session.h"
#include "tests/fuzz/fuzz_temp_dir.h"

namespace lagoon::fuzz {

inline Result<std::unique_ptr<Session>> FreshSession(const std::filesystem::path& assets) {
  std::error_code ec;
  std::filesystem::remove_all(TempDir() / "data", ec);
  SessionOptions options;
  options.assets_dir = assets;
  options.data_dir = TempDir() / "data";
  options.clock = LocalDateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  options.language_code = "en";
  return Session::Create(options);
}

}  // namespace lagoon::fuzz
