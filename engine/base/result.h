// Result: how the engine reports a failure. Either a value (nothing, for Result<void>) or
// the message that says what went wrong, ready for a log line or the command line.
//
//   Result<Scene> Load(...);              return Fail("main.json: ...");
//   if (auto scene = Load(...); !scene) Report(scene.Error());
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace lagoon {

// A failure on its way into any Result<T>.
struct Failure {
  std::string message;
};

inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to success
  Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT: and a failure to failure

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const std::string& Error() const { return error_; }  // empty on success

  T& Value() & { return *value_; }
  const T& Value() const& { return *value_; }
  T&& Value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;                                              // success
  Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}  // NOLINT

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return error_; }  // empty on success

 private:
  bool ok_ = true;
  std::string error_;
};

using Status = Result<void>;

}  // namespace lagoon
