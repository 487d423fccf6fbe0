// The manager's save data, start-up, lifecycle and food meter, driven through a real
// headless game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include <sqlite3.h>

#include "engine/data/state_dump.h"
#include "engine/ui/text.h"
#include "game/ads/AdBanner.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

using ::testing::Contains;
using ACTION = DolphinScript::ACTION_TYPE;

// Compared as a whole log line: FocusTransitionsCountOnce counts exact matches and
// ReturningWithoutAReadableSaveTimeChecksNothing looks for an equal element, so extra text on that
// line would break both tests.
constexpr const char* kReturnLine = "アプリがバックグラウンドから復帰";

// [First launch and loading] -----------------------------------------------------------

struct LanguageCase {
  const char* lang;
  // 0 for Japanese, 1 for everything else.
  int32_t setting_lang;
};

class FirstLaunch : public GameTest, public ::testing::WithParamInterface<LanguageCase> {};

// With an empty store the device language decides the setting. The launch is counted in memory at
// once, but nothing reaches the store until a lifecycle notification triggers a save.
TEST_P(FirstLaunch, SetsDefaultsAndWritesNothingUntilTheAppLeaves) {
  LaunchAndStart(GetParam().lang);
  ManagerScript& m = Manager();
  EXPECT_EQ(m.GetSettingLang(), GetParam().setting_lang);
  EXPECT_EQ(m.FoodMeter.Value(), 1.0f);
  EXPECT_EQ(m.GetSoundMuteFlag(), 0);
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(m.GetConditionsFlag(i)) << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(m.GetTutorialFlag(i)) << i;
  EXPECT_EQ(m.GetTotalFood() + m.GetTotalTouch() + m.GetTotalBall() + m.GetTotalSwimring() + m.GetTotalWave() +
                m.GetTotalWhistle0() + m.GetTotalWhistle5() + m.GetFoodRunout(),
            0);
  EXPECT_EQ(m.GetTotalAppLaunch(), 1);  // this launch

  // Two seconds hold three 600 ms refill ticks, so this also shows that a tick does not save.
  Game().Wait(2.0);
  EXPECT_TRUE(ReadStore()->Entries().empty());
  GetScene().NotifyQuit();
  // The default of -1 tells a missing key from a stored 0, which is the value expected for
  // Japanese.
  EXPECT_EQ(ReadStore()->GetInt("SettingLang", -1), GetParam().setting_lang);
}

// "zz" stands for an unknown language and falls to 1. "jam" begins with the letters of "ja" but is
// a different code, so matching on the first two letters alone would fail here.
INSTANTIATE_TEST_SUITE_P(Languages, FirstLaunch,
                         ::testing::Values(LanguageCase{"ja", 0}, LanguageCase{"en", 1}, LanguageCase{"fr", 1},
                                           LanguageCase{"zz", 1}, LanguageCase{"jam", 1},
                                           // A whole locale or a tag, in any case, names Japanese too.
                                           LanguageCase{"ja-JP", 0}, LanguageCase{"JA", 0},
                                           LanguageCase{"ja_JP.UTF-8", 0}, LanguageCase{"en_US.UTF-8", 1}),
                         [](const ::testing::TestParamInfo<LanguageCase>& row) {
                           // GoogleTest does not accept characters such as '-' or '.' in a
                           // parameter name, so the raw language tags cannot be used as they are.
                           return "Device" + testing_support::CaseIdentifier(row.param.lang);
                         });

// The values differ from key to key where the type allows it, so a getter wired to the wrong key
// shows up.
TEST_F(GameTest, LoadsEveryKeyOfAnEarlierSave) {
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("FriendPoint", 1234);
    s.SetFloat("FoodMeter", 0.25f);
    s.SetInt("SoundMuteFlag", 1);
    s.SetInt("SettingLang", 0);
    s.SetInt("ConditionsFlag_0", 1);
    s.SetInt("ConditionsFlag_3", 2);  // anything but 1 reads as false
    s.SetInt("ConditionsFlag_15", 1);
    s.SetInt("TutorialFlag_3", 1);
    const char* counters[] = {"TotalFood",     "TotalTouch",    "TotalBall",     "TotalSwimring", "TotalWave",
                              "TotalWhistle0", "TotalWhistle1", "TotalWhistle2", "TotalWhistle3", "TotalWhistle4",
                              "TotalWhistle5", "TotalAppLaunch", "FoodRunout"};
    // TotalFood gets 10, TotalAppLaunch 21 and FoodRunout 22. The order must match the list of
    // getters in `loaded` below.
    for (int i = 0; i < 13; ++i) s.SetInt(counters[i], 10 + i);
  });
  LaunchAndStart("ja");  // a save exists: the device language does not matter
  ManagerScript& m = Manager();
  // friend_point is static, so it is read through the class and not through the manager instance.
  EXPECT_EQ(ManagerScript::friend_point, 1234);
  EXPECT_EQ(m.FoodMeter.Value(), 0.25f);  // no LastTime: no offline refill
  EXPECT_EQ(m.GetSoundMuteFlag(), 1);
  EXPECT_EQ(m.GetSettingLang(), 0);
  EXPECT_TRUE(m.GetConditionsFlag(0));
  EXPECT_FALSE(m.GetConditionsFlag(3));
  EXPECT_TRUE(m.GetConditionsFlag(15));
  EXPECT_TRUE(m.GetTutorialFlag(3));
  EXPECT_FALSE(m.GetTutorialFlag(0));
  // The stored launch count of 21 has already become 22 through this launch; the minus one brings
  // it back to 10 + 11.
  const std::vector<int32_t> loaded = {m.GetTotalFood(),     m.GetTotalTouch(),     m.GetTotalBall(),
                                       m.GetTotalSwimring(), m.GetTotalWave(),      m.GetTotalWhistle0(),
                                       m.GetTotalWhistle1(), m.GetTotalWhistle2(),  m.GetTotalWhistle3(),
                                       m.GetTotalWhistle4(), m.GetTotalWhistle5(),  m.GetTotalAppLaunch() - 1,
                                       m.GetFoodRunout()};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(loaded[static_cast<size_t>(i)], 10 + i) << "counter " << i;

  GetScene().NotifyPause(true);
  auto store = ReadStore();
  EXPECT_EQ(store->GetInt("ConditionsFlag_3", -1), 0);  // written back as a plain false
  // 21 from the store plus this launch.
  EXPECT_EQ(store->GetInt("TotalAppLaunch"), 22);
}

// The "save" key alone makes this a load and not a first launch, so the first-launch defaults are
// not applied to the keys that are absent.
TEST_F(GameTest, MissingKeysKeepTheirConstructionValues) {
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("TotalBall", 3);
  });
  LaunchAndStart();
  ManagerScript& m = Manager();
  EXPECT_EQ(m.GetTotalBall(), 3);
  EXPECT_EQ(m.FoodMeter.Value(), 1.0f);  // the scene's initial value
  // The same launch on an empty store gives 1, so a 0 here shows that the first-launch path was
  // not taken.
  EXPECT_EQ(m.GetSettingLang(), 0);       // construction value, not the first-launch default
  // Being static, friend_point can outlive a game in the same process; the 0 also requires that
  // nothing from an earlier launch is left in it.
  EXPECT_EQ(ManagerScript::friend_point, 0);
}

TEST_F(GameTest, AStoredMeterThatIsNotANumberReadsAsMissing) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    WriteStore([bad](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetFloat("FoodMeter", bad);
    });
    LaunchAndStart();
    EXPECT_EQ(Manager().FoodMeter.Value(), 1.0f) << bad;
    // A later ordinary set must still work, which shows that the bad value left nothing behind in
    // the meter.
    Manager().SetFoodMeter(0.5f);
    EXPECT_EQ(Manager().FoodMeter.Value(), 0.5f);
  }
}

// As with a stored one, a meter set to a value that is not a number keeps the level it had,
// and goes on refilling, saving and loading as a number.
TEST_F(GameTest, AMeterSetToNotANumberKeepsItsLevelAndGoesOnWorking) {
  // The sign and the signalling bit vary, yet all three are NaN. Comparisons such as < and > with
  // NaN are false, so range checks built on them alone can let it through.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::signaling_NaN()}) {
    LaunchAndStart();
    ManagerScript& m = Manager();
    m.SetFoodMeter(0.5f);
    m.SetFoodMeter(bad);
    EXPECT_EQ(m.FoodMeter.Value(), 0.5f);
    // The extra 10 ms keeps the third tick inside the wait despite rounding. Three ticks of 0.001
    // take 0.5 to 0.503, and the tolerance is too narrow for two ticks or four.
    Game().Wait(0.6 * 3 + 0.01);  // three refill ticks
    EXPECT_NEAR(m.FoodMeter.Value(), 0.503f, 1e-5f);
    GetScene().NotifyQuit();
    const float saved = ReadStore()->GetFloat("FoodMeter", -1.0f);
    EXPECT_EQ(saved, m.FoodMeter.Value());
    LaunchAndStart();  // a second earlier than the save: no refill
    EXPECT_EQ(Manager().FoodMeter.Value(), saved);
  }
}

// The scenario's and the scene's way in reads its argument first, and refuses what is no level.
TEST_F(GameTest, ACallSettingTheMeterToANonNumberIsRefusedAndChangesNothing) {
  LaunchAndStart();
  Manager().SetFoodMeter(0.5f);
  for (const std::string bad : {"nan", "NaN", "-nan", "inf", "-inf", "infinity"}) {
    const std::vector<std::string> args{bad};
    // The arguments arrive as text, as in a scenario. The returned problem has to name the method
    // and quote the refused argument, and the meter must stay at 0.5.
    const std::string problem = Game().Call("ManagerScript", "SetFoodMeter", args);
    EXPECT_NE(problem.find("SetFoodMeter"), std::string::npos) << bad << ": " << problem;
    EXPECT_NE(problem.find('"' + bad + '"'), std::string::npos) << bad << ": " << problem;
    EXPECT_EQ(Manager().FoodMeter.Value(), 0.5f) << bad;
  }
}

struct MeterCase {
  const char* name;
  // Used twice: first as the stored value, then as the argument of SetFoodMeter.
  float given;
  float kept;
};

class MeterOutOfRange : public GameTest, public ::testing::WithParamInterface<MeterCase> {};

// Covers three ways a level passes through the manager: loading clamps it, the next save writes
// the clamped value back, and setting it clamps it again.
TEST_P(MeterOutOfRange, IsKeptWithinZeroAndOneWhenLoadedSetAndSaved) {
  const MeterCase& c = GetParam();
  WriteStore([&c](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetFloat("FoodMeter", c.given);
  });
  LaunchAndStart();
  EXPECT_EQ(Manager().FoodMeter.Value(), c.kept);
  GetScene().NotifyPause(true);
  // -7 is not an expected value in any row, so a missing key cannot pass as a correct save.
  EXPECT_EQ(ReadStore()->GetFloat("FoodMeter", -7.0f), c.kept);

  // Moves the meter off the kept value first. Otherwise a SetFoodMeter that ignored the call would
  // still leave the expected result from the load.
  Manager().SetFoodMeter(0.5f);
  Manager().SetFoodMeter(c.given);
  EXPECT_EQ(Manager().FoodMeter.Value(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Meters, MeterOutOfRange,
                         ::testing::Values(MeterCase{"MinusOne", -1.0f, 0.0f}, MeterCase{"MinusHuge", -1e30f, 0.0f},
                                           MeterCase{"JustBelowZero", -1e-7f, 0.0f},
                                           MeterCase{"AboveOne", 1.5f, 1.0f}, MeterCase{"Huge", 1e30f, 1.0f}),
                         [](const ::testing::TestParamInfo<MeterCase>& row) { return std::string(row.param.name); });

// Whether the dump shows the object at `path` active; fails the test when it is missing.
bool ActiveInDump(const Scene& scene, const std::string& path) {
  for (const auto& entry : DumpObjects(scene)) {
    if (entry["path"] == path) return entry["active"].get<bool>();
  }
  // The recorded failure matters because of the false that follows: without it, an EXPECT_FALSE on
  // a renamed or removed object would pass.
  ADD_FAILURE() << "no " << path << " in the dump";
  return false;
}

TEST_F(GameTest, SaveNoticeShowsWhileTheStoreIsLockedAndGoesOnceASaveSucceeds) {
  // A key that the game does not write itself. Finding it at the end shows that saving added to
  // the existing store and did not replace it.
  WriteStore([](PrefsStore& s) { s.SetInt("KeptByOthers", 3); });
  // Another process holds the store for longer than a launch waits (in exclusive locking
  // mode: with the write-ahead log a plain exclusive transaction still lets readers in).
  sqlite3* other = nullptr;
  // A second connection to the same file plays the other process; SQLite's locks keep separate
  // connections apart in the same way.
  ASSERT_EQ(sqlite3_open((data_dir_ / kPrefsFileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);

  LaunchAndStart();
  constexpr const char* kNotice = "Canvas/SaveNotice";
  EXPECT_TRUE(ActiveInDump(GetScene(), kNotice));
  EXPECT_EQ(GetScene().FindByPath(kNotice)->GetComponent<Text>()->text, "Progress cannot be saved right now");
  GetScene().NotifyPause(true);  // still held: the save fails
  EXPECT_TRUE(ActiveInDump(GetScene(), kNotice));

  // In exclusive locking mode SQLite keeps its file locks after the transaction ends, so the
  // rollback alone does not free the store. Closing the connection does.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Manager().SetTotalBall(4);
  GetScene().NotifyPause(false);  // the next save reaches the store
  EXPECT_FALSE(ActiveInDump(GetScene(), kNotice));
  auto store = ReadStore();
  EXPECT_EQ(store->GetInt("TotalBall"), 4);
  EXPECT_EQ(store->GetInt("KeptByOthers"), 3);
}

TEST_F(GameTest, SaveNoticeStaysHiddenWhileSavesSucceed) {
  LaunchAndStart();
  EXPECT_FALSE(ActiveInDump(GetScene(), "Canvas/SaveNotice"));
  GetScene().NotifyPause(true);
  EXPECT_FALSE(ActiveInDump(GetScene(), "Canvas/SaveNotice"));
  // A hidden notice would also fit a game that never tried to save, so the test confirms that the
  // save arrived.
  EXPECT_EQ(ReadStore()->GetInt("save"), 1);
}

// [Start-up and frame step] ------------------------------------------------------------

TEST_F(GameTest, FriendPointTextIsCappedAt99999) {
  struct Case {
    int32_t points;
    const char* text;
  };
  // 99999 and 100000 sit on either side of the cap: the first is shown as it is, the second is the
  // smallest value that gets cut.
  for (const Case& c : {Case{123456, "99999"}, Case{99999, "99999"}, Case{100000, "99999"}, Case{0, "0"},
                        Case{42, "42"}}) {
    WriteStore([&c](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetInt("FriendPoint", c.points);
    });
    LaunchAndStart();
    EXPECT_EQ(GetScene().FindByPath("Canvas/PointText")->GetComponent<Text>()->text, c.text) << c.points;
  }
}

TEST_F(GameTest, EveryStartResetsTheThrowMachineAndHidesTheHeartsAtTheIcon) {
  LaunchAndStart();
  ManagerScript& m = Manager();
  EXPECT_EQ(m.ThrowState, ManagerScript::THROW_STATE::SELECT);
  EXPECT_EQ(m.SelectMenu, ManagerScript::SELECT_MENU::NON);
  EXPECT_EQ(m.ThrowType, ManagerScript::THROW_TYPE::NON);
  // Read after the start, so the hearts are compared with where the icon stands in the running
  // scene.
  const Vec3 icon = GetScene().FindByPath("Canvas/PointIcon")->Position();
  ASSERT_EQ(m.MoveHeartObj.size(), 5u);
  for (const auto& heart : m.MoveHeartObj) {
    ASSERT_TRUE(heart);
    EXPECT_FALSE(heart->ActiveSelf());
    EXPECT_EQ(heart->Position(), icon);
  }
  EXPECT_TRUE(GetScene().FindByPath("Ads/Banner")->GetComponent<AdBanner>()->show);  // asked to show
  // Only the beginning of the line is matched, since what follows the equals sign depends on the
  // machine.
  EXPECT_THAT(Game().GetLog().Lines(), Contains(::testing::StartsWith("JAVA_HOME=")));
}

// The first launch saves 1 on quitting. The second loads 1 and counts itself, giving 2, but saves
// nothing, so the third also loads 1 and arrives at 2.
TEST_F(GameTest, EachLaunchCountsOnceAndAnUnsavedLaunchIsLost) {
  LaunchAndStart();
  GetScene().NotifyQuit();
  LaunchAndStart();
  EXPECT_EQ(Manager().GetTotalAppLaunch(), 2);
  // Killed without any notification: this launch's count never reaches the store.
  LaunchAndStart();
  EXPECT_EQ(Manager().GetTotalAppLaunch(), 2);
}

TEST_F(GameTest, CameraFollowsTheDolphinExceptDuringTheToyAction) {
  LaunchAndStart();
  Game().Wait(2.5);  // past the dolphin's entrance, so it holds still between frames
  GameObject& camera = *GetScene().FindByName("Main Camera");
  GameObject& dolphin = Dolphin().Owner();
  // The cosine of the angle between the camera's view and the direction to the dolphin: 1 means it
  // looks straight at it.
  auto facing = [&] { return glm::dot(camera.Forward(), glm::normalize(dolphin.Position() - camera.Position())); };
  EXPECT_NEAR(facing(), 1.0f, 1e-5f);

  // Moves the dolphin off the camera's line, so that a following camera would have to turn.
  // Without the move, an unchanged rotation would prove nothing.
  dolphin.SetPosition(dolphin.Position() + Vec3(4, 1, 0));
  Dolphin().dolphin_state = ACTION::TOY;
  const Quat before = camera.Rotation();
  Game().Step();
  EXPECT_EQ(camera.Rotation(), before);
  Dolphin().dolphin_state = ACTION::IDLE;
  // The dolphin has not moved since, so this frame alone must turn the camera to the new position.
  Game().Step();
  EXPECT_NEAR(facing(), 1.0f, 1e-5f);
}

// [Saving and the lifecycle] -----------------------------------------------------------

TEST_F(GameTest, ASaveWritesTheWholeStateAndTheTimeOfSaving) {
  LaunchAndStart();
  ManagerScript& m = Manager();
  ManagerScript::friend_point = 77;
  m.SetFoodMeter(0.5f);
  ASSERT_TRUE(m.SetConditionsFlag(7, true).Ok());
  ASSERT_TRUE(m.SetTutorialFlag(2, true).Ok());
  m.SetTotalWhistle3(4);
  // The game starts at 09:30:00. Moving the clock before the save separates the time of saving
  // from the time of the start.
  GetScene().Wall().Move(30);
  m.DataSave();

  auto store = ReadStore();
  EXPECT_EQ(store->GetInt("save"), 1);
  EXPECT_EQ(store->GetInt("FriendPoint"), 77);
  EXPECT_EQ(store->GetFloat("FoodMeter"), 0.5f);
  EXPECT_EQ(store->GetString("LastTime"), "2026-03-14 09:30:30");
  EXPECT_TRUE(store->HasKey("LastTimeUtcOffset"));  // its value: clock_change_test.cpp
  EXPECT_EQ(store->GetInt("SettingLang", -1), 1);
  EXPECT_EQ(store->GetInt("SoundMuteFlag", -1), 0);
  EXPECT_EQ(store->GetInt("ConditionsFlag_7"), 1);
  // An unset flag is written as an explicit 0; the default of -1 would reveal a key that was left
  // out.
  EXPECT_EQ(store->GetInt("ConditionsFlag_8", -1), 0);
  EXPECT_EQ(store->GetInt("TutorialFlag_2"), 1);
  EXPECT_EQ(store->GetInt("TotalWhistle3"), 4);
  EXPECT_EQ(store->GetInt("TotalAppLaunch"), 1);
  // save, FriendPoint, FoodMeter, LastTime and its offset, 2 settings, 16 + 4 flags, 13 counters.
  EXPECT_EQ(store->Entries().size(), 40u);
}

// Once the game has started, these notifications save. Before that a save would leave the "save"
// key behind, and the next launch would load it and skip its first-launch defaults.
TEST_F(GameTest, NothingIsSavedBeforeTheStartUpHasRun) {
  Launch();  // loaded, not started: no frame yet
  GetScene().NotifyPause(true);
  GetScene().NotifyFocus(false);
  GetScene().NotifyQuit();
  EXPECT_TRUE(ReadStore()->Entries().empty());
}

TEST_F(GameTest, PauseAndResumeBothSave) {
  LaunchAndStart();
  GetScene().NotifyPause(true);
  EXPECT_EQ(ReadStore()->GetString("LastTime"), "2026-03-14 09:30:00");
  GetScene().Wall().Move(3600);
  GetScene().NotifyPause(false);  // nothing changed, and still it saves
  EXPECT_EQ(ReadStore()->GetString("LastTime"), "2026-03-14 10:30:00");
}

TEST_F(GameTest, FocusTransitionsCountOnce) {
  LaunchAndStart();
  Manager().SetFoodMeter(0.5f);
  Dolphin().dolphin_state = ACTION::SWIM_TYPE0;
  GetScene().NotifyFocus(false);
  EXPECT_EQ(ReadStore()->GetString("LastTime"), "2026-03-14 09:30:00");
  // Moves the clock so that a repeated save would show as 09:31:00.
  GetScene().Wall().Move(60);
  GetScene().NotifyFocus(false);  // still in the background: no second save
  EXPECT_EQ(ReadStore()->GetString("LastTime"), "2026-03-14 09:30:00");

  GetScene().NotifyFocus(true);
  GetScene().NotifyFocus(true);
  EXPECT_EQ(std::count(Game().GetLog().Lines().begin(), Game().GetLog().Lines().end(), kReturnLine), 1);
  // A minute away: no refill (that is only for a closed game) and no new entrance.
  EXPECT_EQ(Manager().FoodMeter.Value(), 0.5f);
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::SWIM_TYPE0);
}

// Losing the focus saves LastTime, and the return measures the time away from it. The limit is
// strict: 600 seconds leave the dolphin as it was, 601 restart it. A clock that went back gives a
// negative time and no restart.
TEST_F(GameTest, ReturningAfterMoreThanTenMinutesRestartsTheDolphin) {
  struct Case {
    double away_seconds;
    bool restarts;
  };
  for (const Case& c : {Case{600, false}, Case{601, true}, Case{5, false}, Case{86400, true}, Case{-3600, false}}) {
    // A fresh launch for each row, so that the clock moved in one row does not carry over into the
    // next.
    LaunchAndStart();
    GetScene().NotifyFocus(false);
    GetScene().Wall().Move(c.away_seconds);
    Dolphin().dolphin_state = ACTION::SWIM_TYPE0;  // busy, so a restart shows
    GetScene().NotifyFocus(true);
    EXPECT_EQ(Dolphin().dolphin_state, c.restarts ? ACTION::IDLE : ACTION::SWIM_TYPE0) << c.away_seconds;
  }
}

TEST_F(GameTest, ReturningWithoutAReadableSaveTimeChecksNothing) {
  LaunchAndStart();
  Dolphin().dolphin_state = ACTION::EAT;
  GetScene().NotifyFocus(false);
  // Has to come after the focus is lost, because that save writes a valid LastTime. The hour away
  // would otherwise restart the dolphin.
  Game().Prefs().SetString("LastTime", "14/03/2026 9:30");  // a form the game does not write
  GetScene().Wall().Move(3600);
  GetScene().NotifyFocus(true);
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::EAT);
  EXPECT_THAT(Game().GetLog().Lines(), Contains(kReturnLine));
}

// [Food meter] -------------------------------------------------------------------------

TEST_F(GameTest, OfflineRefill) {
  struct Case {
    const char* last_time;  // stored save time; the game starts at 09:30:00
    float stored;
    float expected;
  };
  // The refill is the time away divided by ten minutes, added to the stored level and capped at 1.
  // Five minutes add 0.5, so 0.3 becomes 0.8; seven and a half add 0.75, so 0.1 becomes 0.85. A
  // negative time adds nothing.
  const Case cases[] = {
      {"2026-03-14 09:25:00", 0.3f, 0.8f},  // five minutes away
      {"2026-03-14 09:22:30", 0.1f, 0.85f},  // seven and a half: added, not clamped
      {"2026-03-14 09:10:00", 0.3f, 1.0f},  // twenty minutes
      {"2026-03-14 09:20:00", 0.0f, 1.0f},  // exactly ten: the quotient is 1, not above it
      {"2026-03-14 10:30:00", 0.3f, 0.3f},  // saved an hour in the future: the clock went back
      {"2026-03-14 09:30:00", 0.3f, 0.3f},
      {"garbage", 0.3f, 0.3f},              // unreadable: no refill
      {"2026-02-30 09:00:00", 0.3f, 0.3f},  // no such day
  };
  for (const Case& c : cases) {
    // No LastTimeUtcOffset is stored, so the saved local time is compared with the local time now.
    WriteStore([&c](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetFloat("FoodMeter", c.stored);
      s.SetString("LastTime", c.last_time);
    });
    LaunchAndStart();
    EXPECT_FLOAT_EQ(Manager().FoodMeter.Value(), c.expected) << c.last_time;
  }
}

TEST_F(GameTest, TheMeterRefillsEvery600Milliseconds) {
  LaunchAndStart();
  ManagerScript& m = Manager();
  m.SetFoodMeter(0.5f);
  Game().Wait(6.0);  // ten ticks
  // Ten ticks of 0.001 add 0.01. One tick more or less would miss by 0.001, a hundred times the
  // tolerance.
  EXPECT_NEAR(m.FoodMeter.Value(), 0.51f, 1e-5f);
}

// On a full meter each tick first publishes the raised value and then the capped one, so a
// subscriber must cope with values slightly above 1.
TEST_F(GameTest, AFullMeterStaysFullAndObserversSeeEachTickTwice) {
  LaunchAndStart();
  ManagerScript& m = Manager();
  std::vector<float> seen;
  m.FoodMeter.Subscribe([&seen](const float& v) { seen.push_back(v); });
  ASSERT_EQ(seen, std::vector<float>{1.0f});  // the current value, at once
  Game().Wait(0.6 * 3 + 0.01);
  EXPECT_EQ(m.FoodMeter.Value(), 1.0f);
  // One value on subscribing, then two for each of the three ticks: 1 + 3 * 2 = 7.
  ASSERT_EQ(seen.size(), 7u);
  // Odd positions hold the raised value, the even ones after them the capped one.
  for (size_t i = 1; i < seen.size(); i += 2) {
    EXPECT_GT(seen[i], 1.0f);
    EXPECT_EQ(seen[i + 1], 1.0f);
  }
}

TEST_F(GameTest, SetFoodMeterCapsAtOne) {
  LaunchAndStart();
  for (auto [in, out] : {std::pair{1.5f, 1.0f}, std::pair{0.5f, 0.5f}, std::pair{0.0f, 0.0f}}) {
    Manager().SetFoodMeter(in);
    EXPECT_EQ(Manager().FoodMeter.Value(), out) << in;
  }
}

// [Counters] ---------------------------------------------------------------------------

TEST_F(GameTest, CounterOperationsAddAndWrapLikePlainIntegers) {
  LaunchAndStart();
  ManagerScript& m = Manager();
  // Despite its name the setter adds its argument to the counter, so two calls with 1 make 2.
  m.SetTotalBall(1);
  m.SetTotalBall(1);
  EXPECT_EQ(m.GetTotalBall(), 2);
  // From zero this brings the counter to 2147483647; one more wraps it to -2147483648. Signed
  // overflow is undefined in C++, so a plain int32_t addition does not guarantee this result.
  m.SetTotalWave(std::numeric_limits<int32_t>::max());
  m.SetTotalWave(1);
  EXPECT_EQ(m.GetTotalWave(), std::numeric_limits<int32_t>::min());
  // A negative amount is accepted, and the counter may fall below zero.
  m.SetFoodRunout(-3);
  EXPECT_EQ(m.GetFoodRunout(), -3);
}

// [A broken store] ---------------------------------------------------------------------

TEST_F(GameTest, ACorruptStoreStartsAsAFirstLaunchAndKeepsTheBadFile) {
  {
    // The inner scope closes the stream, so the bytes are on disk before the game opens the file.
    std::ofstream garbage(data_dir_ / kPrefsFileName, std::ios::binary);
    garbage << "this is not a save, just some bytes \x01\x02\x03";
  }
  LaunchAndStart("ja");
  EXPECT_EQ(Manager().GetSettingLang(), 0);
  EXPECT_EQ(Manager().GetTotalAppLaunch(), 1);
  size_t moved_aside = 0;
  // Exactly one file must carry "corrupt" in its name: the bad store is renamed, not deleted, and
  // is moved aside only once.
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_)) {
    moved_aside += entry.path().filename().string().find("corrupt") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(moved_aside, 1u);
  GetScene().NotifyQuit();
  // A new store has taken the usual file name, and saving to it works within the same run.
  EXPECT_EQ(ReadStore()->GetInt("TotalAppLaunch"), 1);
}

}  // namespace
}  // namespace lagoon::testing
