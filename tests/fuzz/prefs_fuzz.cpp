// Fuzzes the store's open-and-load: the input is the bytes of prefs.db; the store opens it
// (or moves it aside), every entry is read back by its type, and the set is saved again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/base/log.h"
#include "engine/prefs/prefs_store.h"
#include "tests/fuzz/fuzz_temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = lagoon::fuzz::TempDir() / "data";
  // Cleared each time: a broken file is moved aside next to it and must not pile up.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  const std::filesystem::path file = folder / lagoon::kPrefsFileName;
  lagoon::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

  lagoon::Log log;
  auto store = lagoon::PrefsStore::Open(file, log);
  for (const lagoon::PrefsEntry& entry : store->Entries()) {
    if (!store->HasKey(entry.key)) std::abort();
    switch (entry.type) {
      case lagoon::PrefsType::Int: (void)store->GetInt(entry.key); break;
      case lagoon::PrefsType::Float: (void)store->GetFloat(entry.key); break;
      case lagoon::PrefsType::String: (void)store->GetString(entry.key); break;
    }
  }
  store->SetInt("FuzzRuns", store->GetInt("FuzzRuns") + 1);
  const lagoon::Status saved = store->Save();
  if (!saved && saved.Error().empty()) std::abort();
  // What was saved opens again with the same entries.
  if (saved && !store->InMemoryOnly()) {
    const auto before = store->Entries();
    store.reset();
    auto again = lagoon::PrefsStore::Open(file, log);
    const auto after = again->Entries();
    if (before.size() != after.size()) std::abort();
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i].key != after[i].key || before[i].type != after[i].type || before[i].text != after[i].text) {
        std::abort();
      }
    }
  }
  return 0;
}
