// Peak memory of a one-minute headless run of the real binary (maximum resident set size
// of the child process).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs the game binary as a child process on a fixed scenario and reports the child's peak
// resident memory. A separate process keeps the benchmark's own memory out of the figure.
extern char** environ;

namespace lagoon::bench {
namespace {

void BM_PeakMemoryOneMinuteRun(benchmark::State& state) {
  const std::string data_dir =
      (std::filesystem::temp_directory_path() / ("lagoon-bench-mem-" + std::to_string(::getpid()))).string();
  const std::string script = std::string(LAGOON_BENCH_DIR) + "/one_minute.scenario";
  std::vector<std::string> words = {LAGOON_BINARY, "--headless", "--data-dir", data_dir, "--lang", "en",
                                    "--clock", "2026-01-01 12:00:00", "--script", script};
  // These pointers refer into the strings of words, which must stay unchanged until the spawn; the
  // null ends the list.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  long peak_kb = 0;
  for (auto _ : state) {
    pid_t pid = 0;
    // posix_spawn returns an error number directly, and argv[0] is used as a path without a PATH
    // search.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game binary");
      return;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    // The exit status means something only after a normal exit, so death by signal is ruled out
    // first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the one-minute run failed");
      return;
    }
    peak_kb = usage.ru_maxrss;
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peak_kb);
  std::filesystem::remove_all(data_dir);
}
BENCHMARK(BM_PeakMemoryOneMinuteRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lagoon::bench
