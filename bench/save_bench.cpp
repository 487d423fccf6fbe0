// The game's save beside the floor under it: one DataSave of a running game, then one write and
// fsync of a 4 KiB file in the same folder, in turns, so both figures come from one disk at once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_session.h"
#include "engine/prefs/prefs_store.h"
#include "game/core/ManagerScript.h"

namespace lagoon::bench {
namespace {

// One 4 KiB block rewritten and synced, in the save's folder, as the floor a durable save stands on.
class FsyncProbe {
 public:
  explicit FsyncProbe(const std::filesystem::path& dir) : file_(dir / "fsync-4k.bin") {
    std::filesystem::create_directories(dir);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open " + file_.string());
  }
  ~FsyncProbe() {
    ::close(fd_);
    std::filesystem::remove(file_);
  }
  FsyncProbe(const FsyncProbe&) = delete;
  FsyncProbe& operator=(const FsyncProbe&) = delete;

  bool WriteAndSync() {
    block_[0] = ++generation_;  // a real change each time
    return ::pwrite(fd_, block_.data(), block_.size(), 0) == static_cast<ssize_t>(block_.size()) && ::fsync(fd_) == 0;
  }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  std::array<char, 4096> block_{};
  char generation_ = 0;
};

using Clock = std::chrono::steady_clock;

// Each iteration is one game save and then one 4 KiB fsync, timed apart, so both see the disk
// in the same mood; save_over_fsync is the ratio of their totals.
void BM_GameSaveBesideFsync(benchmark::State& state) {
  auto session = MakeSession();
  session->Frames(120);  // past start-up, the save folder in use
  auto* manager = session->GetScene().FindComponent<ManagerScript>();
  FsyncProbe probe(BenchDataDir());
  Clock::duration saving{};
  Clock::duration syncing{};
  for (auto _ : state) {
    const auto start = Clock::now();
    manager->DataSave();
    const auto saved = Clock::now();
    if (!probe.WriteAndSync()) {
      state.SkipWithError("write or fsync failed");
      break;
    }
    saving += saved - start;
    syncing += Clock::now() - saved;
  }
  if (session->Prefs().InMemoryOnly()) state.SkipWithError("the store could not use its file");
  const auto us = [&state](Clock::duration total) {
    return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["save_us"] = us(saving);
  state.counters["fsync_us"] = us(syncing);
  state.counters["save_over_fsync"] = us(saving) / us(syncing);
}
BENCHMARK(BM_GameSaveBesideFsync)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lagoon::bench
