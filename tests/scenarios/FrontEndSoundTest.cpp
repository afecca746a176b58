/*
 * Listens to the menu and the balloon game through the mixer's record of played clips, checking
 * that each sound starts at the right moment and the right number of times. A test loads its
 * scene, notes how often a clip has played, acts through the interface and compares the count
 * again. For the wheel the times matter too, since its ticks must spread out and end by the time
 * the win sounds. A static flag of the wheel is reset around each test so that one spin cannot
 * influence the next test.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicDirector.h"
#include "engine/audio/SceneMusic.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/frontend/SpinWheel.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The shipped menu and balloon game sound at their moments: the menu's music, a click for each button, the
// character's cry, the wheel's ticks slowing with it and its win, the balloons' pops (the mixer's record of
// what played stands in for the speakers).
class FrontEndSoundTest : public GameplaySceneWorld {
protected:
    // The flag is static and would outlive the world of a single test. No scene is loaded here,
    // because the balloon test must change a preference before its scene starts.
    void SetUp() override { SpinWheel::isGetSpin = false; }
    void TearDown() override {
        GameplaySceneWorld::TearDown();
        SpinWheel::isGetSpin = false;
    }
    void Load(const std::string& scene) {
        ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow(scene));
        // Lets the scene's objects start, so that its music and opening panels are there when the
        // test looks.
        StepFrames(2);
    }
    engine::AudioMixer& Mixer() { return GetWorld().System<engine::AudioMixer>(); }
    size_t Count(const char* clip) { return Mixer().TimesPlayed(clip); }
    // When each start of the clip was heard, in real seconds.
    std::vector<double> Times(const char* clip) {
        // Keeps the order of the mixer's record. The wheel test relies on this when it takes
        // neighbouring entries as successive ticks.
        std::vector<double> times;
        for (const engine::PlayedSound& p : Mixer().Played()) {
            if (p.clip == clip) {
                times.push_back(p.realTime);
            }
        }
        return times;
    }
};

TEST_F(FrontEndSoundTest, TheMenuPlaysItsMusicClicksEveryButtonAndTheCharacterCriesOnceATap) {
    Load("Menu");
    engine::SceneMusic* music = GetWorld().System<engine::MusicDirector>().Current();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetGameObject().GetComponent<engine::AudioSource>()->Clip()->Name(), "MenuMusic");

    // Compared as a difference, so clicks heard before this point do not matter: three presses
    // must add exactly three.
    const size_t clicks = Count("Click");
    // A first start opens the daily reward, so that panel is closed before the main page is used.
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Back", "press MenuUI/MainPage/GoldShop",
                      "press MenuUI/ShopPage/Back"}));
    EXPECT_EQ(Count("Click"), clicks + 3) << "the pages' buttons and the panels' alike";

    EXPECT_EQ(Count("Cry"), 0u);
    ASSERT_TRUE(Play({"press MenuUI/MainPage/CharacterTap", "frames 2"}));
    EXPECT_EQ(Count("Cry"), 1u);
    ASSERT_TRUE(Play({"press MenuUI/MainPage/CharacterTap", "frames 2"}));
    EXPECT_EQ(Count("Cry"), 1u) << "a tap while it cries does not start it again";
    // The wait lets the cry run out. The tap then starts it again, which shows that the earlier
    // tap was ignored because of the sound still playing and not for good.
    ASSERT_TRUE(Play({"wait 2.1", "press MenuUI/MainPage/CharacterTap", "frames 2"}));
    EXPECT_EQ(Count("Cry"), 2u);
}

TEST_F(FrontEndSoundTest, TheDailyRewardChimesWhenItsCashIsClaimed) {
    Load("Menu");
    ASSERT_TRUE(Shown("MenuUI/DailyRewardPanel")) << "a first start opens the daily reward";
    EXPECT_EQ(Count("Chime"), 0u);
    // The wait gives the congratulations card time to appear, and the chime must still have
    // sounded only once by then.
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Claim", "wait 1.1"}));
    ASSERT_TRUE(Shown("MenuUI/DailyRewardPanel/Congrats"));
    EXPECT_EQ(Count("Chime"), 1u);
}

TEST_F(FrontEndSoundTest, TheWheelTicksSlowerAsItSlowsAndSoundsItsWinOnceWhenItStops) {
    Load("Menu");
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Back", "press MenuUI/MainPage/Wheel",
                      "press MenuUI/SpinWheelPanel/SpinButton"}));
    EXPECT_EQ(Count("WheelWin"), 0u);
    ASSERT_TRUE(StepUntil([&] { return Shown("MenuUI/SpinWheelPanel/WinPanel"); }, 15.0));
    StepFrames(2);
    EXPECT_EQ(Count("WheelWin"), 1u);

    // A copy taken after the win, so that a tick in the extra second below would make the new list
    // longer than this one.
    const std::vector<double> ticks = Times("WheelTick");
    // The slowest start turns about 1130 degrees: 25 edges of the wheel's 45-degree segments.
    ASSERT_GE(ticks.size(), 20u);
    // Compares the gap between the second and third tick with the gap between the last two. The
    // size check above has to come first, because these indices need enough entries.
    EXPECT_LT(ticks[2] - ticks[1], ticks.back() - ticks[ticks.size() - 2]) << "ticks slow with the wheel";
    EXPECT_LE(ticks.back(), Times("WheelWin").front()) << "no tick after the wheel has stopped";
    StepSeconds(1.0);
    EXPECT_EQ(Times("WheelTick").size(), ticks.size());
    EXPECT_EQ(Count("WheelWin"), 1u);
}

TEST_F(FrontEndSoundTest, EveryBalloonPoppedIsHeardOnce) {
    // Stored before the scene is loaded, so the balloon game finds the value when it starts.
    GetWorld().System<engine::Preferences>().Store().SetString("Balloon", "Free");
    Load("Bubble");
    for (size_t popped = 1; popped <= 3; ++popped) {
        engine::Button* balloon = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                // Takes the first child of the field that has a button and skips those without
                // one. Returning true ends the wait, with the balloon left in the outer variable.
                for (engine::Transform* child : Find("BubbleUI/Field").GetTransform().Children()) {
                    if (auto* button = child->GetGameObject().GetComponent<engine::Button>()) {
                        balloon = button;
                        return true;
                    }
                }
                return false;
            },
            10.0));
        // Checked before the press, so that a pop caused by a balloon merely appearing or by the
        // previous one leaving would be noticed.
        EXPECT_EQ(Count("BalloonPop"), popped - 1);
        ASSERT_TRUE(balloon->Press());
        // A popped balloon leaves the field at the end of the frame.
        StepFrames(1);
        EXPECT_EQ(Count("BalloonPop"), popped);
    }
}

} // namespace
