// A device bridge that answers only the OS description it is given (a text or a failure),
// for the tests of who hands the game its description.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/device_bridge.h"

namespace lagoon {

class DescribingDevice final : public DeviceBridge {
 public:
  explicit DescribingDevice(Result<std::string> description) : description_(std::move(description)) {}
  Result<std::string> FilesDir() override { return Fail("no folders here"); }
  Result<std::string> CacheDir() override { return Fail("no folders here"); }
  Status ShareFile(const std::string&, std::string_view) override { return Fail("no sharing here"); }
  Result<std::string> OsDescription() override {
    ++asked;
    return description_;
  }
  int asked = 0;

 private:
  Result<std::string> description_;
};

}  // namespace lagoon
