/*
 * Drives the main menu's play, continue and balloon entries against a small set of scenes written
 * to temporary assets, and checks which scene the player ends up in. A test starts the menu, calls
 * one of its handlers and steps time past the loading delay before it looks for the marker object
 * of the target scene. Along the way the loading panel and the not-loaded notice tell what the
 * player sees, and the store tells what the handler left for the next scene.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/frontend/LoadingSync.h"
#include "tests/game/frontend/MenuTestWorld.h"
#include "tests/support/TempAssets.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// The menu in a build of its own: "Menu", then "Gameplay" and "Bubble" as one-object scenes whose object
// names them. "BalloonArhcer" is not in the build.
class SceneFlowTest : public MenuTestWorld {
protected:
    // The build list and the scene files have to be on disk before a handler asks for a scene, so
    // they are written here. The marker objects come out as "InGameplay" and "InBubble", the names
    // that In() puts together.
    SceneFlowTest() {
        assets_.Write("scenes/build.json", R"({"scenes": ["Menu", "Gameplay", "Bubble"]})");
        for (const char* scene : {"Gameplay", "Bubble"}) {
            assets_.Write(std::string("scenes/") + scene + ".json",
                          std::string(R"({"objects": [{"name": "In)") + scene + "\"}]}");
        }
        assets_.Write("animators/Attention.json",
                      R"({"layers": [{"name": "Base", "states": [{"name": "Pulse", "motion": "pulse"}]}]})");
    }
    bool In(const std::string& scene) { return GetWorld().FindByPath("In" + scene) != nullptr; }
    // The lookup comes first because the panel goes away with the menu: in a scene without it the
    // answer is simply false, and Shown is not asked about a missing object.
    bool LoadingUp() { return GetWorld().FindByPath("UI/Loading") && Shown("UI/Loading"); }

    engine::TempAssets assets_;
};

TEST_F(SceneFlowTest, PlayShowsTheLoadingPanelAtOnceAndOpensTheDealershipAfterTwoAndAHalfSeconds) {
    MainMenu& menu = StartMenu();
    menu.OnPlay();
    EXPECT_TRUE(LoadingUp());
    // The two steps bracket the delay of 2.5 s: at 2.4 s the scene must not be there yet, at 2.6 s
    // it must.
    StepSeconds(2.4);
    EXPECT_FALSE(In("Gameplay"));
    StepSeconds(0.2);
    EXPECT_TRUE(In("Gameplay"));
    EXPECT_EQ(MainMenu::instance, nullptr) << "the menu is gone, and with it the instance";
}

TEST_F(SceneFlowTest, ContinueLoadsInTheBackgroundAndTheBarShowsHowFarItCame) {
    MainMenu& menu = StartMenu();
    Build(
        R"({"name": "Filler", "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0}]})");
    auto* sync = GetWorld().FindByPath("UI/Loading")->GetComponent<LoadingSync>();
    sync->fillerAsync = GetWorld().FindByPath("Filler")->GetComponent<engine::Image>();
    // A level above zero gives the handler something to reset. The read below falls back to -1, so
    // a stored 0 cannot be confused with a missing key.
    Store().SetInt("Chapter1Level", 4);

    menu.ContinueAgain();
    EXPECT_TRUE(LoadingUp());
    EXPECT_EQ(Store().GetInt("Chapter1Level", -1), 0);
    StepSeconds(2.4);
    EXPECT_FALSE(sync->Enabled()) << "the loader waits for the menu";
    float shownProgress = 0.0f;
    // The file is read on another thread: frames go on until it is in, however long the machine takes.
    for (int frame = 0; frame < 5000 && !In("Gameplay"); ++frame) {
        // Read before the step, while the loop condition has just shown that Gameplay is not in.
        // The step may replace the menu scene, and the bar with it, so a lookup afterwards could
        // find nothing.
        shownProgress = GetWorld().FindByPath("Filler")->GetComponent<engine::Image>()->FillAmount();
        StepFrames(1);
        // Simulated frames can run much faster than a file is read. The real pause gives the other
        // thread time, so 5000 frames allow about five seconds or more before the test gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(In("Gameplay"));
    EXPECT_GT(shownProgress, 0.0f) << "the bar moved while the scene loaded";
}

TEST_F(SceneFlowTest, AContinueToASceneTheBuildLacksTellsThePlayerAndLeavesTheMenuUsable) {
    engine::LogCapture log;
    MainMenu& menu = StartMenu();
    GetWorld().FindByPath("UI/Loading")->GetComponent<LoadingSync>()->sceneName = "Missing";
    menu.Continue();
    StepSeconds(2.7);
    EXPECT_FALSE(LoadingUp()) << "the loading panel goes";
    EXPECT_TRUE(Shown("UI/NotLoaded"));
    bool named = false;
    for (const std::string& line : log.Lines()) {
        named = named || line.find("'Missing'") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the log names the scene";

    // The menu still works: a second continue tries once more and is told again.
    GetWorld().FindByPath("UI/NotLoaded")->SetActive(false);
    menu.Continue();
    EXPECT_TRUE(LoadingUp());
    StepSeconds(2.7);
    EXPECT_FALSE(LoadingUp());
    EXPECT_TRUE(Shown("UI/NotLoaded"));
    // The loader still holds "Missing" here, so play reaching Gameplay shows that it does not
    // depend on that field.
    menu.OnPlay();
    StepSeconds(2.7);
    EXPECT_TRUE(In("Gameplay"));
}

TEST_F(SceneFlowTest, BalloonModesStoreTheirModeAndAMissingSceneGetsANoticeInsteadOfAWait) {
    // Pairs each handler with the exact string it stores. The values are compared letter by
    // letter, "Challeng" included, so a changed spelling on either side fails here.
    const struct {
        void (MainMenu::*play)();
        const char* mode;
    } modes[] = {{&MainMenu::PlayBalloon123, "123"},
                 {&MainMenu::PlayBalloonABC, "ABC"},
                 {&MainMenu::PlayBalloonChallenge, "Challeng"},
                 {&MainMenu::PlayBalloonFree, "Free"}};
    for (const auto& m : modes) {
        MainMenu& menu = StartMenu();
        (menu.*m.play)();
        EXPECT_EQ(Store().GetString("Balloon"), m.mode);
        EXPECT_TRUE(LoadingUp());
        StepSeconds(2.6);
        EXPECT_TRUE(In("Bubble")) << m.mode;
        // Removes the marker of this round; otherwise the next round would find "InBubble" left
        // over and pass without loading anything.
        GetWorld().ClearScene();
    }

    MainMenu& menu = StartMenu();
    // The last round left "Free" in the store, so the key has to go before its absence can say
    // anything about the archer mode.
    Store().DeleteKey("Balloon");
    menu.PlayBalloonArcher();
    EXPECT_FALSE(Store().HasKey("Balloon")) << "the archer mode writes no balloon mode";
    EXPECT_FALSE(LoadingUp());
    EXPECT_TRUE(Shown("UI/NotLoaded"));
    // Longer than the 2.5 s delay, so a load that had been scheduled in spite of the notice would
    // have replaced the menu by now.
    StepSeconds(3.0);
    EXPECT_NE(MainMenu::instance, nullptr) << "the menu stays";
}

} // namespace
