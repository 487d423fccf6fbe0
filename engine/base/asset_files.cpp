// The asset reader in use, the POSIX one behind it by default, and the folder listings: the
// file system's, or a package's index.
#include "engine/base/asset_files.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <string_view>
#include <system_error>

namespace lagoon {

namespace {

PosixAssetFiles& DefaultReader() {
  static PosixAssetFiles reader;
  return reader;
}

// Atomic: worker threads may read assets while the platform's start is long over.
std::atomic<AssetFiles*> installed{nullptr};

// An index is a short list of names; anything larger is not one.
constexpr std::uintmax_t kMaxIndexBytes = std::uintmax_t{1} << 20;

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\ \t") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

Result<std::vector<uint8_t>> PosixAssetFiles::Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                                   FileFault* fault) {
  return ReadRegularFile(path, max_bytes, fault);
}

bool PosixAssetFiles::Has(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);  // follows the alternatives symlinks
}

Result<std::vector<std::string>> PosixAssetFiles::List(const std::filesystem::path& folder) {
  return ListFolderFiles(folder);
}

Result<std::vector<std::string>> ListFolderFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder, ec)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name != kFolderIndexName) names.push_back(std::move(name));
  }
  if (ec) return Fail(folder.string() + ": cannot list the folder: " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

Result<std::vector<std::string>> ReadFolderIndex(AssetFiles& files, const std::filesystem::path& folder) {
  const std::filesystem::path index = folder / kFolderIndexName;
  const Result<std::vector<uint8_t>> bytes = files.Read(index, kMaxIndexBytes);
  if (!bytes) return Fail(bytes.Error() + " (the list of " + folder.string() + "'s files)");
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::vector<std::string> names;
  std::set<std::string, std::less<>> seen;
  size_t line_number = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = index.string() + ":" + std::to_string(line_number) + ": \"" + std::string(line) + "\" ";
    if (!IsPlainFileName(line)) return Fail(where + "is not the name of a file in the folder");
    if (!seen.emplace(line).second) return Fail(where + "is listed twice");
    names.emplace_back(line);
  }
  std::sort(names.begin(), names.end());
  return names;
}

AssetFiles& Assets() {
  AssetFiles* files = installed.load();
  return files != nullptr ? *files : DefaultReader();
}

ScopedAssetFiles::ScopedAssetFiles(AssetFiles& files) : before_(installed.exchange(&files)) {}

ScopedAssetFiles::~ScopedAssetFiles() { installed.store(before_); }

}  // namespace lagoon
