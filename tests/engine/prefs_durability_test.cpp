// A child process saves in a tight loop and is killed at a random moment; whatever it left on
// disk must open as exactly one complete save.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/prefs_store.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

constexpr int kKeyCount = 40;
constexpr int kIterations = 40;

std::string KeyName(int index) { return "key" + std::to_string(index); }

// Every value is derived from the generation, so a mix of two saves shows up as a mismatch.
float FloatFor(int32_t generation, int index) {
  return static_cast<float>(generation) * 0.5f + static_cast<float>(index) * 0.125f;
}

std::string TextFor(int32_t generation, int index) {
  const std::string unit = "gen" + std::to_string(generation) + "/" + std::to_string(index) + ";";
  std::string text;
  while (text.size() < 300) text += unit;
  return text;
}

void SetGeneration(PrefsStore& store, int32_t generation) {
  store.SetInt("count", kKeyCount);
  for (int i = 0; i < kKeyCount; ++i) {
    switch (i % 3) {
      case 0: store.SetInt(KeyName(i), generation); break;
      case 1: store.SetFloat(KeyName(i), FloatFor(generation, i)); break;
      default: store.SetString(KeyName(i), TextFor(generation, i)); break;
    }
  }
}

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

// Empty when the store holds one complete save, else what is wrong with it.
std::string CheckOneCompleteSave(const PrefsStore& store) {
  if (store.GetInt("count", -1) != kKeyCount) return "count is " + std::to_string(store.GetInt("count", -1));
  if (store.Entries().size() != kKeyCount + 1) {
    return std::to_string(store.Entries().size()) + " keys instead of " + std::to_string(kKeyCount + 1);
  }
  const int32_t generation = store.GetInt(KeyName(0), -1);
  if (generation < 1) return "generation is " + std::to_string(generation);
  for (int i = 0; i < kKeyCount; ++i) {
    const std::string key = KeyName(i);
    bool same = false;
    switch (i % 3) {
      case 0: same = store.GetInt(key, -1) == generation; break;
      case 1: same = store.GetFloat(key, -1.0f) == FloatFor(generation, i); break;
      default: same = store.GetString(key) == TextFor(generation, i); break;
    }
    if (!same) return key + " is not from generation " + std::to_string(generation);
  }
  return {};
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

  int interrupted = 0;  // kills that left a journal behind: saves really cut short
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

    if (fs::exists(fs::path(file.string() + "-journal"))) ++interrupted;
    Log log;
    auto store = PrefsStore::Open(file, log);
    ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0];
    ASSERT_FALSE(store->InMemoryOnly());
    const std::string problem = CheckOneCompleteSave(*store);
    ASSERT_TRUE(problem.empty()) << problem;
  }
  RecordProperty("kills_with_journal", interrupted);
  // Without one, only finished saves were checked and nothing was rolled back.
  EXPECT_GT(interrupted, 0) << "no kill landed in the middle of a save";
  EXPECT_FALSE(fs::exists(fs::path(file.string() + ".corrupt-1")));
}

}  // namespace
}  // namespace lagoon
