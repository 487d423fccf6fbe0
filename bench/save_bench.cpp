// The game's save beside the floor under it: one DataSave of a running game, and one write and
// fsync of a 4 KiB file in the same folder, so the two figures come from one disk in one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_session.h"
#include "game/core/ManagerScript.h"

namespace lagoon::bench {
namespace {

void BM_GameSave(benchmark::State& state) {
  auto session = MakeSession();
  session->Frames(120);  // past start-up, the save folder in use
  auto* manager = session->GetScene().FindComponent<ManagerScript>();
  for (auto _ : state) manager->DataSave();
  if (session->Prefs().InMemoryOnly()) state.SkipWithError("the store could not use its file");
}
BENCHMARK(BM_GameSave)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_Fsync4KiB(benchmark::State& state) {
  const std::filesystem::path dir = BenchDataDir();
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "fsync-4k.bin";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot open " + file.string());
  std::array<char, 4096> block{};
  char generation = 0;
  for (auto _ : state) {
    block[0] = ++generation;  // a real change each time
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  ::close(fd);
  std::filesystem::remove(file);
}
BENCHMARK(BM_Fsync4KiB)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lagoon::bench
