/*
 * Tests three small menu components on objects built from JSON: the character that cries when
 * tapped, the stage that shows the selected character, and the buttons that share one click sound.
 * The selection lives in the static GameManager::ComputerNumber, which outlasts a test's world, so
 * the fixture sets it to 0 before and after each test. Time moves only through StepFrames() and
 * StepSeconds(), which lets a test place its taps inside or outside the two-second window.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/frontend/GameFrontendTypes.h"
#include "game/frontend/MenuPlayer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class MenuCharactersTest : public engine::TestWorld {
protected:
    // The types are registered before a test calls Build(), because the JSON names its components
    // by type.
    MenuCharactersTest() {
        RegisterGameFloorTypes();
        RegisterGameFrontendTypes();
        GameManager::ComputerNumber = 0;
    }
    void TearDown() override {
        engine::TestWorld::TearDown();
        GameManager::ComputerNumber = 0;
    }
    bool Shown(const std::string& path) { return GetWorld().FindByPath(path)->ActiveSelf(); }
};

TEST_F(MenuCharactersTest, ATapMakesTheCharacterCryAndPlaysTheTapSoundForTwoSeconds) {
    engine::GameObject& baby = Build(R"({"name": "Baby", "components": [
        {"type": "Animator", "controllerAsset": "Person"},
        {"type": "AudioSource", "clip": "Click"},
        {"type": "MenuPlayer", "normalSound": "MusicLoop", "clickSound": "Chime"}]})");
    // One frame lets the components start before the first tap.
    StepFrames(1);
    auto* player = baby.GetComponent<MenuPlayer>();
    auto* animator = baby.GetComponent<engine::Animator>();
    auto* source = baby.GetComponent<engine::AudioSource>();

    player->Tap();
    EXPECT_TRUE(animator->IsTriggerSet("Cry"));
    EXPECT_EQ(source->Clip()->Name(), "Chime");
    EXPECT_TRUE(source->IsPlaying());
    // The trigger is only a request; the animator needs frames to take it up and enter the Cry
    // state.
    StepFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Cry");

    StepSeconds(1.0);
    // A restart would put the playback time back to the beginning, below the value kept here.
    const double playedFor = source->PlaybackTime();
    player->Tap();
    EXPECT_TRUE(animator->IsTriggerSet("Cry")) << "a tap inside the two seconds still cries";
    EXPECT_GE(source->PlaybackTime(), playedFor) << "but does not restart the sound";

    // This is about 2.1 seconds after the first tap but only 1.1 after the second. The usual sound
    // is back, so the window runs from the first tap and the second one does not extend it.
    StepSeconds(1.1);
    EXPECT_EQ(source->Clip()->Name(), "MusicLoop") << "back to its usual sound";
    EXPECT_TRUE(player->isSound);
    player->Tap();
    EXPECT_EQ(source->Clip()->Name(), "Chime");
}

TEST_F(MenuCharactersTest, TheSelectedCharacterShowsAndAnUnknownSelectionKeepsTheLastOne) {
    Build(R"({"name": "A"})");
    Build(R"({"name": "B", "active": false})");
    engine::GameObject& stage = Build(R"({"name": "Stage", "active": false, "components": [
        {"type": "ActiveSelectedPlayer", "players": ["A", "B"], "currentPlayer": "A"}]})");
    // With two players only 0 and 1 are valid. The 5 comes after the 0, so A is the last one shown
    // and has to stay.
    const struct {
        int selection;
        bool aShown;
        bool bShown;
    } cases[] = {{1, false, true}, {0, true, false}, {5, true, false}};
    for (const auto& c : cases) {
        GameManager::ComputerNumber = c.selection;
        // The selection is taken up when the stage is activated, so every case switches it off and
        // on again after changing the number.
        stage.SetActive(false);
        stage.SetActive(true);
        EXPECT_EQ(Shown("A"), c.aShown) << c.selection;
        EXPECT_EQ(Shown("B"), c.bShown) << c.selection;
    }
}

TEST_F(MenuCharactersTest, ButtonsWithOnClickPlayPlayTheDealershipsClick) {
    // The manager's clickSource names its own object, so the AudioSource beside it is the one both
    // buttons must play.
    Build(R"({"name": "GameManager", "components": [{"type": "AudioSource", "clip": "Click"},
        {"type": "GameManager", "clickSource": "GameManager"}]})");
    engine::GameObject& first =
        Build(R"({"name": "First", "components": [{"type": "Button"}, {"type": "OnClickPlay"}]})");
    engine::GameObject& second =
        Build(R"({"name": "Second", "components": [{"type": "Button"}, {"type": "OnClickPlay"}]})");
    StepFrames(1);
    auto* click = GetWorld().FindByPath("GameManager")->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(click->IsPlaying());
    ASSERT_TRUE(first.GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(click->IsPlaying());
    // Stopping the source first means that the second check can pass only through the second
    // button.
    click->Stop();
    ASSERT_TRUE(second.GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(click->IsPlaying());
}

} // namespace
