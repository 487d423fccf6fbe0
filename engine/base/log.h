// The diagnostic log: plain lines, no levels. The most recent lines are kept so tests and
// the state dump can read them (a long run keeps a bounded window and counts the rest),
// and each line is optionally echoed to a stream.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/base/recent_window.h"

namespace lagoon {

// Lines kept: far more than any scenario writes, a few hundred KB at most.
inline constexpr std::size_t kLogWindow = 1000;

class Log {
 public:
  void Write(std::string_view line);                            // add one line
  // The newest kLogWindow lines, oldest first; Total()/Dropped() count every line written.
  const RecentWindow<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.Clear(); }
  void EchoTo(std::FILE* stream) { echo_ = stream; }           // nullptr: keep quiet

 private:
  RecentWindow<std::string> lines_{kLogWindow};
  std::FILE* echo_ = nullptr;
};

}  // namespace lagoon
