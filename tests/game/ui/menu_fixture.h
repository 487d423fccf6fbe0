// A headless game seen through its command menu: which buttons a finger could use now, which
// tutorial panel shows, and the whistle's tricks with their badges.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "game/ui/ButtonWhistleScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/TutorialScript.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {

class MenuTest : public GameTest {
 protected:
  CommandScript& Command() { return *GetScene().FindComponent<CommandScript>(); }
  TutorialScript& Tutorial() { return *GetScene().FindComponent<TutorialScript>(); }
  ButtonWhistleScript& Whistle() { return *GetScene().FindComponent<ButtonWhistleScript>(); }
  GameObject& Object(const std::string& path) {
    GameObject* object = GetScene().FindByPath(path);
    if (object == nullptr) throw std::runtime_error("no object " + path);
    return *object;
  }
  GameObject& Panel(int step) { return Object("Canvas/Tutorial/Panel" + std::to_string(step)); }
  GameObject& WhistleSub() { return Object("Canvas/Command/ButtonWhistleSub"); }

  static void AppendWord(std::string& words, const std::string& word) {
    if (!words.empty()) words += ' ';
    words += word;
  }
  // The menu's buttons whose interactable flag is on, by short name, in the menu's order.
  std::string EnabledButtons() {
    static const std::pair<const char*, const char*> kButtons[] = {
        {"food", "Canvas/Command/ButtonFood"},
        {"hand", "Canvas/Command/ButtonHand"},
        {"toy", "Canvas/Command/ButtonToy"},
        {"ball", "Canvas/Command/ButtonToySub/ButtonBall"},
        {"ring", "Canvas/Command/ButtonToySub/ButtonSwimRing"},
        {"wave", "Canvas/Command/ButtonToySub/ButtonWave"},
        {"whistle", "Canvas/Command/ButtonWhistle"},
        {"trick0", "Canvas/Command/ButtonWhistleSub/ButtonTrick0"},
        {"trick1", "Canvas/Command/ButtonWhistleSub/ButtonTrick1"},
        {"trick2", "Canvas/Command/ButtonWhistleSub/ButtonTrick2"},
        {"trick3", "Canvas/Command/ButtonWhistleSub/ButtonTrick3"},
        {"trick4", "Canvas/Command/ButtonWhistleSub/ButtonTrick4"},
        {"trick5", "Canvas/Command/ButtonWhistleSub/ButtonTrick5"},
    };
    std::string enabled;
    for (const auto& [name, path] : kButtons) {
      if (Object(path).GetComponent<Button>()->interactable) AppendWord(enabled, name);
    }
    return enabled;
  }
  // The tutorial panels shown now, by step ("" for none), and whether their parent shows.
  std::string ShownPanels() {
    std::string shown;
    for (int step = 0; step < TutorialScript::kPanelCount; ++step) {
      if (Panel(step).ActiveSelf()) AppendWord(shown, std::to_string(step));
    }
    return shown;
  }
  bool TutorialShows() { return Object("Canvas/Tutorial").ActiveSelf(); }
  std::string Flags() {
    std::string flags;
    for (int i = 0; i < ManagerScript::kTutorialCount; ++i) flags += Manager().GetTutorialFlag(i) ? '1' : '0';
    return flags;
  }
  int Heard(const std::string& clip) {
    int count = 0;
    for (const NullAudioBackend::Played& p : Game().Audio().History()) count += p.clip == clip ? 1 : 0;
    return count;
  }
};

}  // namespace lagoon::testing
