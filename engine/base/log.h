// The diagnostic log: plain lines, no levels. Every line is kept so tests and the state
// dump can read them, and optionally echoed to a stream.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lagoon {

class Log {
 public:
  void Write(std::string_view line);                            // add one line
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  void EchoTo(std::FILE* stream) { echo_ = stream; }           // nullptr: keep quiet

 private:
  std::vector<std::string> lines_;
  std::FILE* echo_ = nullptr;
};

}  // namespace lagoon
