#pragma once

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "game/frontend/MainMenu.h"
#include "tests/support/TestWorld.h"

#include <string>

// A menu as the scene gives it, small: eight level slots (chapter 1 has six levels, chapter 2 four) priced
// 0, 100, ... 700, four hair, cloth and eyes items and three diapers priced as the fixture says, every panel
// and label the menu writes, a loading panel whose loader is off, and a wardrobe character.
class MenuTestWorld : public engine::TestWorld {
public:
    static constexpr int SLOTS = 8;
    static constexpr int CHAPTER1_LEVELS = 6;
    static constexpr int CHAPTER2_LEVELS = 4;

    MenuTestWorld();
    void TearDown() override;

    // Builds the menu objects; the menu's start-up runs in the first frame.
    MainMenu& BuildMenu();
    // Builds and starts the menu.
    MainMenu& StartMenu();

    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    bool Shown(const std::string& path);
    std::string Label(const std::string& path);
    int Coins() { return Store().GetInt("Coins", 0); }
    void SetCoins(int coins) { Store().SetInt("Coins", coins); }
};
