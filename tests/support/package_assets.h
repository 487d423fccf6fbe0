// A package in memory: its files by path, no file system behind them, listed by each folder's
// index as a phone's package is, and every path asked for kept in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/asset_files.h"

namespace lagoon {

class PackageAssets final : public AssetFiles {
 public:
  explicit PackageAssets(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                    FileFault* fault) override {
    asked.push_back(path.string());
    const auto found = files_.find(path.string());
    if (found == files_.end() || found->second.size() > max_bytes) {
      if (fault != nullptr) *fault = found == files_.end() ? FileFault::kMissing : FileFault::kTooLarge;
      return Fail(path.string() + ": not in the package");
    }
    if (fault != nullptr) *fault = FileFault::kNone;
    return std::vector<uint8_t>(found->second.begin(), found->second.end());
  }
  bool Has(const std::filesystem::path& path) override { return files_.count(path.string()) != 0; }
  Result<std::vector<std::string>> List(const std::filesystem::path& folder) override {
    return ReadFolderIndex(*this, folder);
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace lagoon
