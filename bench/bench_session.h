// A headless game for benchmarks, on a throw-away save folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/session.h"
#include "engine/scene/scene.h"

namespace lagoon::bench {

// This process's save folder; the caller removes it when done.
inline std::filesystem::path BenchDataDir() {
  return std::filesystem::temp_directory_path() / ("lagoon-bench-" + std::to_string(::getpid()));
}

// Ends a benchmark's session and removes its save folder.
inline void EndSession(std::unique_ptr<Session>& session) {
  session.reset();
  std::error_code ec;
  std::filesystem::remove_all(BenchDataDir(), ec);
}

inline std::unique_ptr<Session> MakeSession(uint64_t seed = 0, Vec2 screen_size = SessionOptions{}.screen_size) {
  SessionOptions options;
  options.screen_size = screen_size;
  options.assets_dir = LAGOON_ASSETS_DIR;
  options.data_dir = BenchDataDir();
  options.clock = LocalDateTime::FromCivil(2026, 1, 1, 12, 0, 0);
  options.language_code = "en";
  options.seed = seed;
  Result<std::unique_ptr<Session>> session = Session::Create(options);
  if (!session) throw std::runtime_error(session.Error());
  return std::move(*session);
}

}  // namespace lagoon::bench
