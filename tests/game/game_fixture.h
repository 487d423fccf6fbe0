// A headless game for tests: the real scene and components, a save store in a fresh
// temporary folder, a fixed wall clock and device language.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/localisation/LocalizeScript.h"

namespace lagoon::testing {

inline const LocalDateTime kStartClock = LocalDateTime::FromCivil(2026, 3, 14, 9, 30, 0);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir_ = std::filesystem::temp_directory_path() /
                ("lagoon-game-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data_dir_);
    ManagerScript::friend_point = 0;  // program-wide: each test is a fresh program
  }
  void TearDown() override {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }

  // Starts a game (a new "launch") on the store in this test's folder.
  Session& Launch(const std::string& lang = "en", LocalDateTime clock = kStartClock) {
    session_.reset();
    ManagerScript::friend_point = 0;
    LocalizeScript::ResetLanguage();  // program-wide too: a launch has chosen no language yet
    SessionOptions options;
    options.assets_dir = LAGOON_ASSETS_DIR;
    options.data_dir = data_dir_;
    options.clock = clock;
    options.language_code = lang;
    Result<std::unique_ptr<Session>> session = Session::Create(options);
    // A scene that does not load is a failed test, never a crash of the whole binary.
    if (!session) throw std::runtime_error("the scene did not load: " + session.Error());
    session_ = std::move(*session);
    return *session_;
  }
  // Launches and runs the first frame, so every component has started.
  Session& LaunchAndStart(const std::string& lang = "en", LocalDateTime clock = kStartClock) {
    Launch(lang, clock);
    session_->Step();
    return *session_;
  }

  // A save left by an earlier English launch that got `milestones` tutorial flags far: 2
  // resumes the tutorial at the toy step (food, hand and toy enabled), 4 has it complete and
  // its reward taken, so the whole menu opens after the dolphin's entrance.
  void WriteTutorialProgress(int milestones) {
    WriteStore([&](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetInt("SettingLang", 1);
      for (int i = 0; i < milestones; ++i) s.SetInt("TutorialFlag_" + std::to_string(i), 1);
      if (milestones >= ManagerScript::kTutorialCount) s.SetInt("ConditionsFlag_0", 1);
    });
  }

  Session& Game() { return *session_; }
  ManagerScript& Manager() { return *session_->GetScene().FindComponent<ManagerScript>(); }
  DolphinScript& Dolphin() { return *session_->GetScene().FindComponent<DolphinScript>(); }
  Scene& GetScene() { return session_->GetScene(); }

  // A second look at the store file, as the next launch would see it.
  std::unique_ptr<PrefsStore> ReadStore() { return PrefsStore::Open(data_dir_ / kPrefsFileName, scratch_log_); }
  // Writes a save straight into the store file, as an earlier launch would have.
  template <class F>
  void WriteStore(F&& fill) {
    std::unique_ptr<PrefsStore> store = ReadStore();
    fill(*store);
    ASSERT_TRUE(store->Save());
  }

  std::filesystem::path data_dir_;
  Log scratch_log_;
  std::unique_ptr<Session> session_;
};

}  // namespace lagoon::testing
