// A child process saves in a tight loop and is killed at a random moment; whatever it left on
// disk (the file and its write-ahead log) must open as exactly one complete save.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/prefs_generations.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;
using namespace prefs_test;

constexpr int kIterations = 40;

// The child's whole life: no gtest, no return, only _exit().
[[noreturn]] void SaveForever(const fs::path& file, int ready_fd) {
  Log log;
  auto store = PrefsStore::Open(file, log);
  for (int32_t generation = 1;; ++generation) {
    SetGeneration(*store, generation);
    if (!store->Save()) _exit(3);
    if (generation == 1) {
      const char byte = 1;
      if (write(ready_fd, &byte, 1) != 1) _exit(4);
    }
  }
}

// Whether the write-ahead log at `wal` holds any frame of the current pass over it.
bool LogHoldsFrames(const fs::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr size_t kHeader = 32;
  constexpr size_t kFrameHeader = 24;
  if (bytes.size() < kHeader + kFrameHeader) return false;
  const auto word = [&bytes](size_t at) {  // big-endian, as the log writes them
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  // A frame's salts match the header's only when written since the log last started over.
  return word(kHeader + 8) == word(16) && word(kHeader + 12) == word(20);
}

TEST(PrefsDurabilityTest, KilledSaveLeavesOneCompleteSave) {
  std::string pattern = (fs::temp_directory_path() / "lagoon-prefs-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path file = dir / kPrefsFileName;
  struct RemoveDir {
    fs::path dir;
    ~RemoveDir() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } remove_dir{dir};

  const auto seed = static_cast<uint32_t>(std::random_device{}());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_ms(0, 30);

  int recovered = 0;  // kills that left saves only in the log, for the opening to take up
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    SCOPED_TRACE("iteration " + std::to_string(iteration));
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      SaveForever(file, pipe_fds[1]);
    }
    close(pipe_fds[1]);

    // The child may have a slow first save under sanitizers; wait generously, never forever.
    pollfd ready{pipe_fds[0], POLLIN, 0};
    const int polled = poll(&ready, 1, 20000);
    char byte = 0;
    const bool saved_once = polled == 1 && read(pipe_fds[0], &byte, 1) == 1;
    close(pipe_fds[0]);
    if (saved_once) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(saved_once) << "the child never finished its first save";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped on its own, status " << status;

    if (LogHoldsFrames(fs::path(file.string() + "-wal"))) ++recovered;
    int32_t generation = 0;
    const std::string problem = OpenAndCheck(file, generation);
    ASSERT_TRUE(problem.empty()) << problem;
  }
  RecordProperty("kills_leaving_a_log", recovered);
  // Without one, every kill found the saves folded into the file, and no log was replayed.
  EXPECT_GT(recovered, 0) << "no kill left saves in the log";
  EXPECT_FALSE(fs::exists(fs::path(file.string() + ".corrupt-1")));
}

}  // namespace
}  // namespace lagoon
