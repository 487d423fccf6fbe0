// Named pipes in place of game files, and a deadline for the call that meets one: a reader
// that opens a pipe with no writer waits forever, so the test fails with a message instead
// of hanging, and then lets the stuck call go by opening the pipe's other end.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace lagoon::testing_support {

// Makes a named pipe at `path`; the error, or "" when it was made.
inline std::string MakeFifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0600) == 0) return "";
  return "mkfifo " + path.string() + ": " + std::strerror(errno);
}

// Runs `call` on its own thread; true when it returns within `seconds`. When it does not, it
// is blocked on `fifo`: a writer opening and closing the pipe ends that wait, so the thread is
// joined before this returns false and nothing it uses outlives the test.
inline bool FinishesWithin(double seconds, const std::filesystem::path& fifo, std::function<void()> call) {
  std::packaged_task<void()> task(std::move(call));
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  const bool in_time = done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  runner.join();
  if (in_time) done.get();  // what the call threw, thrown here for the test to report
  return in_time;
}

}  // namespace lagoon::testing_support
