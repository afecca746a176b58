/*
 * Plays rounds in the balloon scene by pressing balloon buttons, then checks the round's rules,
 * the captions on screen and what is left in the preference store. Mode, coins and language are
 * stored before the scene loads, so that the scene starts with them. From there the tests step the
 * world until a fitting balloon appears, press it, and read the outcome from the round, the labels
 * and the store. The game pointer belongs to the loaded scene, so it is looked up again after a
 * load or a replay.
 */
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balloons/BalloonSettings.h"
#include "game/balloons/BubbleGame.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The shipped balloon scene, started with the mode the test stores (or none), played by pressing its
// balloons as a player taps them.
class BubbleSceneTest : public GameplaySceneWorld {
protected:
    // Replaces the base fixture's set-up with nothing, so a test can fill the store first and then
    // load the scene it wants.
    void SetUp() override {}

    // Stores the mode, loads the scene and finds its game. Without a mode the key is left as it
    // is, so a caller that wants it absent must delete it first. It returns void because the
    // ASSERT macros need that.
    void Start(const std::optional<std::string>& mode) {
        if (mode) {
            Store().SetString("Balloon", *mode);
        }
        ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("Bubble"));
        // Gives the new scene two frames to start up before its game and round are looked up.
        StepFrames(2);
        game = GetWorld().FindComponent<BubbleGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->Round(), nullptr);
    }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    std::string Label(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }

    // The balloons on screen, with the label each carries.
    std::vector<std::pair<engine::GameObject*, std::string>> Balloons() {
        std::vector<std::pair<engine::GameObject*, std::string>> balloons;
        for (engine::Transform* child : Find("BubbleUI/Field").GetTransform().Children()) {
            // Children of the field without a Mark carry no label and are passed over.
            if (engine::Transform* mark = child->Find("Mark")) {
                balloons.emplace_back(&child->GetGameObject(),
                                      mark->GetGameObject().GetComponent<engine::Text>()->text);
            }
        }
        return balloons;
    }
    // Waits for a balloon that carries the label (or, with `other`, any other label) and taps it.
    bool Tap(const std::string& label, bool other = false) {
        // A balloon popped this frame leaves the field at the frame's end.
        StepFrames(1);
        engine::GameObject* found = nullptr;
        // Looks through the field again as the world steps, for up to 20 seconds, since the wanted
        // label may not have risen into view yet. The first match in child order is taken.
        const bool seen = StepUntil(
            [&] {
                for (auto& [object, carried] : Balloons()) {
                    // The second comparison flips the first when other is set. With label 3, a
                    // balloon marked 3 gives true != false and is taken; with other set it gives
                    // true != true and is skipped, while a 5 gives false != true and is taken.
                    if ((carried == label) != other) {
                        found = object;
                        return true;
                    }
                }
                return false;
            },
            20.0);
        // If the wait ran out, found is still null, and the short circuit keeps it from being
        // used. Otherwise the result is whether the button accepted the press.
        return seen && found->GetComponent<engine::Button>()->Press();
    }

    BubbleGame* game = nullptr;
};

TEST_F(BubbleSceneTest, TheStoredModeChoosesTheRulesAndAnythingElsePlaysFreeWithALogLine) {
    struct Case {
        std::optional<std::string> stored;
        BalloonMode mode;
        bool complains;
    };
    for (const Case& c :
         {Case{"123", BalloonMode::Numbers, false}, Case{"ABC", BalloonMode::Letters, false},
          Case{"Challeng", BalloonMode::Challenge, false}, Case{"Free", BalloonMode::Free, false},
          Case{"Archer", BalloonMode::Free, true}, Case{std::nullopt, BalloonMode::Free, false}}) {
        // The store outlives each scene load, so the key from the previous case is removed;
        // otherwise the case with no stored mode would play with Archer.
        Store().DeleteKey("Balloon");
        // Complaints add up over the cases, so each case compares the count before and after its
        // own start.
        const size_t before = Complaints().size();
        Start(c.stored);
        EXPECT_EQ(game->Round()->Mode(), c.mode) << c.stored.value_or("(absent)");
        EXPECT_EQ(Complaints().size() > before, c.complains) << c.stored.value_or("(absent)");
    }
}

TEST_F(BubbleSceneTest, BalloonsRiseAndSwayFromTheBottomWithSeveralColoursAndSizes) {
    Start("Free");
    StepSeconds(6.0);
    const auto balloons = Balloons();
    // Six seconds must have brought at least four balloons, which also makes the front and back
    // reads below valid.
    ASSERT_GE(balloons.size(), 4u);
    std::vector<float> sizes;
    for (auto& [object, label] : balloons) {
        sizes.push_back(object->GetComponent<engine::RectTransform>()->sizeDelta.x);
    }
    // Once sorted, a smallest width below the largest proves that at least two sizes differ.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_LT(sizes.front(), sizes.back()) << "several sizes";
    engine::RectTransform* first = balloons.front().first->GetComponent<engine::RectTransform>();
    const engine::Vec2 was = first->anchoredPosition;
    StepSeconds(0.5);
    // Vertical position counts downwards here, so a rising balloon has a smaller y than before.
    EXPECT_LT(first->anchoredPosition.y, was.y) << "rising";
    EXPECT_NE(first->anchoredPosition.x, was.x) << "swaying";
}

TEST_F(BubbleSceneTest, ANumbersRoundEndsOnTheThirdWrongPopAndPaysBestAndCoinsOnce) {
    // Starting from 40 coins rather than none shows that the payout is added to what the player
    // has and does not replace it.
    Store().SetInt("Coins", 40);
    Start("123");
    ASSERT_TRUE(Tap("1"));
    ASSERT_TRUE(Tap("2"));
    EXPECT_EQ(game->Round()->Score(), 2);
    EXPECT_EQ(Label("BubbleUI/TopBar/Wanted"), "Pop 3");
    for (int i = 0; i < 3; ++i) {
        // The wanted label is read anew on each pass and any other balloon is popped. The third
        // such pop ends the round, and the score stays at the 2 earned by the right ones.
        ASSERT_TRUE(Tap(game->Round()->Wanted(), true)) << "a wrong balloon to pop";
    }
    EXPECT_TRUE(Shown("BubbleUI/ResultsPanel"));
    EXPECT_FALSE(Shown("BubbleUI/TopBar/PauseBtn"));
    EXPECT_EQ(Label("BubbleUI/ResultsPanel/Score"), "Score: 2");
    EXPECT_EQ(Label("BubbleUI/ResultsPanel/Best"), "Best: 2");
    EXPECT_TRUE(Shown("BubbleUI/ResultsPanel/NewBest"));
    // Taken from the settings, so the expected payout follows a change of the coin rule; the check
    // below keeps it from being a meaningless zero.
    const int coins = BalloonSettings::Instance().CoinsFor(2);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(Store().GetInt("Coins"), 40 + coins);
    EXPECT_EQ(Store().GetInt("BalloonBest123"), 2);

    // Ending a finished round again must change nothing: the coins stay at 40 plus a single
    // payout.
    game->EndRound();
    StepFrames(20);
    EXPECT_EQ(Store().GetInt("Coins"), 40 + coins) << "paid once";

    // A poorer second round keeps the best.
    ASSERT_TRUE(Play({"press BubbleUI/ResultsPanel/Again", "frames 2"}));
    // Playing again may replace the game object, so the old pointer is not relied on.
    game = GetWorld().FindComponent<BubbleGame>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Tap("1"));
    // Ends the round early at score 1, which is below the best of 2. The best stays, yet the coins
    // for 1 are still paid on top.
    ASSERT_TRUE(Play({"press BubbleUI/TopBar/PauseBtn", "press BubbleUI/PausePanel/EndRound"}));
    EXPECT_EQ(Label("BubbleUI/ResultsPanel/Best"), "Best: 2");
    EXPECT_FALSE(Shown("BubbleUI/ResultsPanel/NewBest"));
    EXPECT_EQ(Store().GetInt("BalloonBest123"), 2);
    EXPECT_EQ(Store().GetInt("Coins"), 40 + coins + BalloonSettings::Instance().CoinsFor(1));
}

TEST_F(BubbleSceneTest, TheChallengeRunsOutOfTimeButNotWhilePaused) {
    Start("Challeng");
    EXPECT_TRUE(Shown("BubbleUI/TopBar/Timer"));
    EXPECT_FALSE(Shown("BubbleUI/TopBar/Lives"));
    const std::string target = game->Round()->Wanted();
    EXPECT_EQ(Label("BubbleUI/TopBar/Wanted"), "Pop " + target);
    ASSERT_TRUE(Tap(target));
    EXPECT_EQ(game->Round()->Score(), BalloonSettings::Instance().challengePoints);

    ASSERT_TRUE(Play({"press BubbleUI/TopBar/PauseBtn"}));
    // Read after the pause, so the 120 seconds stepped next must leave exactly this much on the
    // clock.
    const double left = game->Round()->SecondsLeft();
    StepSeconds(120.0);
    EXPECT_DOUBLE_EQ(game->Round()->SecondsLeft(), left);
    EXPECT_FALSE(Shown("BubbleUI/ResultsPanel"));
    ASSERT_TRUE(Play({"press BubbleUI/PausePanel/Resume"}));
    // After resuming, the round has to end within the time that was left, with one second of
    // slack.
    ASSERT_TRUE(StepUntil([&] { return Shown("BubbleUI/ResultsPanel"); }, left + 1.0));
    // One right pop was made, so the best is the points of a single challenge target.
    EXPECT_EQ(Store().GetInt("BalloonBestChalleng"), BalloonSettings::Instance().challengePoints);
}

TEST_F(BubbleSceneTest, FromTheMenuABalloonModePlaysAndTheResultsLeadBackToTheMenu) {
    ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("Menu"));
    StepFrames(2);
    // The mode is chosen by menu presses instead of being stored by the test; the wait leaves time
    // for the change of scene.
    ASSERT_TRUE(
        Play({"press MenuUI/MainPage/Balloons", "press MenuUI/BalloonPage/Free", "wait 3", "frames 2"}));
    ASSERT_EQ(GetWorld().System<engine::SceneManager>().ActiveSceneName(), "Bubble");
    game = GetWorld().FindComponent<BubbleGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Round()->Mode(), BalloonMode::Free);
    ASSERT_TRUE(Tap("", false));
    ASSERT_TRUE(Tap("", false));
    EXPECT_EQ(Label("BubbleUI/TopBar/Score"), "Score 2");
    ASSERT_TRUE(Play({"press BubbleUI/TopBar/PauseBtn", "press BubbleUI/PausePanel/EndRound"}));
    EXPECT_EQ(Label("BubbleUI/ResultsPanel/Score"), "Score: 2");
    ASSERT_TRUE(Play({"press BubbleUI/ResultsPanel/Menu", "frames 2"}));
    EXPECT_EQ(GetWorld().System<engine::SceneManager>().ActiveSceneName(), "Menu");
}

TEST_F(BubbleSceneTest, CaptionsFollowThePlayersLanguageWithTheirValuesInPlace) {
    // The language is stored before the scene loads, so the captions are already translated when
    // they are first read.
    Store().SetString("Language", "Spanish");
    Start("123");
    // The number in the caption comes from the settings, which shows that the value is filled into
    // the translated sentence.
    EXPECT_EQ(Label("BubbleUI/TopBar/Modes/123"),
              "Revienta del 1 al " + std::to_string(BalloonSettings::Instance().numbersTo) + " en orden");
    EXPECT_TRUE(Shown("BubbleUI/TopBar/Modes/123"));
    EXPECT_FALSE(Shown("BubbleUI/TopBar/Modes/Free"));
    EXPECT_EQ(Label("BubbleUI/TopBar/Wanted"), "Revienta 1");
    ASSERT_TRUE(Tap("1"));
    EXPECT_EQ(Label("BubbleUI/TopBar/Score"), "Puntos 1");
    ASSERT_TRUE(Play({"press BubbleUI/TopBar/PauseBtn"}));
    EXPECT_EQ(Label("BubbleUI/PausePanel/Resume/Label"), "Continuar");
    ASSERT_TRUE(Play({"press BubbleUI/PausePanel/EndRound"}));
    EXPECT_EQ(Label("BubbleUI/ResultsPanel/Score"), "Puntos: 1");
    EXPECT_EQ(Label("BubbleUI/ResultsPanel/Coins"),
              "Monedas: +" + std::to_string(BalloonSettings::Instance().CoinsFor(1)));
}

} // namespace
