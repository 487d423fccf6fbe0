// The saves the durability tests make: each a generation of 40 keys whose every value is
// derived from the generation number, and the checks that a store holds exactly one of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace lagoon::prefs_test {

inline constexpr int kKeyCount = 40;

inline std::string KeyName(int index) { return "key" + std::to_string(index); }

// Every value is derived from the generation, so a mix of two saves shows up as a mismatch.
inline float FloatFor(int32_t generation, int index) {
  return static_cast<float>(generation) * 0.5f + static_cast<float>(index) * 0.125f;
}

inline std::string TextFor(int32_t generation, int index) {
  const std::string unit = "gen" + std::to_string(generation) + "/" + std::to_string(index) + ";";
  std::string text;
  while (text.size() < 300) text += unit;
  return text;
}

inline void SetGeneration(PrefsStore& store, int32_t generation) {
  store.SetInt("count", kKeyCount);
  for (int i = 0; i < kKeyCount; ++i) {
    switch (i % 3) {
      case 0: store.SetInt(KeyName(i), generation); break;
      case 1: store.SetFloat(KeyName(i), FloatFor(generation, i)); break;
      default: store.SetString(KeyName(i), TextFor(generation, i)); break;
    }
  }
}

// Empty when the store holds one complete save, else what is wrong with it.
inline std::string CheckOneCompleteSave(const PrefsStore& store) {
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

// Empty when the store at `file` opens cleanly (no log line, on its file) holding one complete
// save, whose generation goes to `generation`; else what is wrong.
inline std::string OpenAndCheck(const std::filesystem::path& file, int32_t& generation) {
  Log log;
  auto store = PrefsStore::Open(file, log);
  if (!log.Lines().empty()) return "opening logged: " + log.Lines()[0];
  if (store->InMemoryOnly()) return "the store could not use its file";
  generation = store->GetInt(KeyName(0), -1);
  return CheckOneCompleteSave(*store);
}

}  // namespace lagoon::prefs_test
