/*
 * Tests the game speed control through its calls, its keys and its buttons. The fixture builds a
 * canvas with four speed buttons and a label; the tests then step frames and read the clock, the
 * chosen index, the label text and the button colours. Waits runs one sequence on game time and
 * one on real time, which shows which of the two a speed change touches. The interface's pause
 * sets timeScale while the speed control sets gameSpeed, and neither may overwrite the other.
 */
#include "game/ui/GameSpeed.h"

#include "engine/core/Sequence.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Counts the game seconds and the real seconds of two waits, as a visitor's cool-down and an ad's lead do.
class Waits : public engine::Component {
public:
    int gameTicks = 0;
    int realTicks = 0;

protected:
    void OnFirstFrame() override {
        StartSequence(Game());
        StartSequence(Real());
    }

private:
    engine::Sequence Game() {
        for (;;) {
            // The tick follows the wait, so an unfinished wait counts for nothing. At speed 0 game
            // time stands still and this wait cannot end.
            co_await engine::WaitSeconds{1.0};
            ++gameTicks;
        }
    }
    engine::Sequence Real() {
        for (;;) {
            co_await engine::WaitRealSeconds{1.0};
            ++realTicks;
        }
    }
};

class GameSpeedTest : public UtilTestWorld {
protected:
    GameSpeedTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        // The order of the buttons is the order of the speed indexes: Speed/B0 is index 0, the
        // pause, and Speed/B3 is index 3, four times normal speed.
        Build(R"({"name": "Speed", "components": [{"type": "Canvas"},
            {"type": "GameSpeed", "buttons": ["Speed/B0", "Speed/B1", "Speed/B2", "Speed/B3"], "label": "Speed/Label"}], "children": [
            {"name": "B0", "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "B1", "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "B2", "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "B3", "components": [{"type": "Image"}, {"type": "Button"}]},
            {"name": "Label", "components": [{"type": "Text"}]}]})");
        speed = GetWorld().FindComponent<GameSpeed>();
        StepFrames(1);
    }

    // A frame follows both the press and the release, so the same key can be pressed again as a
    // new press, as the Space test does.
    void Press(engine::KeyCode key) {
        GetWorld().System<engine::Input>().InjectKeyDown(key);
        StepFrames(1);
        GetWorld().System<engine::Input>().InjectKeyUp(key);
        StepFrames(1);
    }
    std::string Shown() { return GetWorld().Find("Speed/Label")->GetComponent<engine::Text>()->text; }
    // The button in the accent colour.
    std::string Chosen() {
        // Matching names are joined instead of returning the first, so a comparison with "B2" also
        // proves that no other button is marked; two marked buttons would give "B0B2".
        std::string chosen;
        for (const char* name : {"B0", "B1", "B2", "B3"}) {
            const auto* image = GetWorld().Find(std::string("Speed/") + name)->GetComponent<engine::Image>();
            if (image->color.r > 0.9f && image->color.b < 0.2f) {
                chosen += name;
            }
        }
        return chosen;
    }

    GameSpeed* speed = nullptr;
};

TEST_F(GameSpeedTest, GameTimeFollowsTheSpeedWhileRealTimeWaitsDoNot) {
    Waits& waits = *CreateObject("Waits").AddComponent<Waits>();
    struct Case {
        int32_t index;
        int gameTicks;
    };
    for (const Case& c : {Case{1, 10}, Case{2, 20}, Case{3, 40}, Case{0, 0}}) {
        speed->SetSpeed(c.index);
        StepFrames(1);
        // Only the counters restart here, not the sequences: a game wait begun at the previous
        // speed ends under this one. The tolerance below, gameTicks / 10 + 1 in whole numbers,
        // leaves room for that: 2 ticks at 1x, 5 at 4x.
        waits.gameTicks = waits.realTicks = 0;
        const double before = GetTime().time;
        StepSeconds(10.0);
        EXPECT_NEAR(GetTime().time - before, 10.0 * GameSpeed::SPEEDS[static_cast<size_t>(c.index)], 1e-6)
            << "speed " << c.index;
        // Each wait ends on a frame, so at 4x a wait overshoots by up to 0.08 game seconds.
        EXPECT_NEAR(waits.gameTicks, c.gameTicks, c.gameTicks / 10 + 1) << "speed " << c.index;
        EXPECT_EQ(waits.realTicks, 10) << "an ad's sequence keeps real seconds at speed " << c.index;
    }
}

TEST_F(GameSpeedTest, TheInterfacePauseAndTheSpeedDoNotOverwriteEachOther) {
    speed->SetSpeed(3);
    GetTime().timeScale = 0.0; // the interface's pause button
    StepFrames(1);
    EXPECT_EQ(GetTime().gameSpeed, 4.0);
    const double paused = GetTime().time;
    StepFrames(5);
    EXPECT_EQ(GetTime().time, paused);
    GetTime().timeScale = 1.0; // its resume button
    StepFrames(1);
    EXPECT_NEAR(GetTime().time - paused, 4.0 * FrameTime(), 1e-9) << "resumes at the speed it had";
}

TEST_F(GameSpeedTest, SpaceResumesAtTheSpeedChosenBeforeThePause) {
    Press(engine::KeyCode::Digit3);
    EXPECT_EQ(speed->index, 2);
    EXPECT_EQ(Shown(), "Speed 2× [Space]");
    EXPECT_EQ(Chosen(), "B2");
    Press(engine::KeyCode::Space);
    EXPECT_EQ(GetTime().gameSpeed, 0.0);
    EXPECT_EQ(Shown(), "Paused [Space]");
    EXPECT_EQ(Chosen(), "B0");
    Press(engine::KeyCode::Space);
    EXPECT_EQ(GetTime().gameSpeed, 2.0);
    speed->SetSpeed(0);
    // SetSpeed(0) is a pause too and must not be remembered as the speed to return to, so the
    // toggle brings back 2.
    speed->TogglePause();
    EXPECT_EQ(GetTime().gameSpeed, 2.0) << "pausing twice keeps the speed to resume at";
}

TEST_F(GameSpeedTest, KeysFollowTheirBindingAndDigitsTypedIntoAFieldAreNoSpeed) {
    engine::KeyMap& keys = GetWorld().System<engine::KeyMap>();
    // An empty result means the rebind went through; without it the key presses below would prove
    // nothing.
    ASSERT_FALSE(keys.Rebind("Speed4x", engine::KeyCode::F).has_value());
    Press(engine::KeyCode::Digit4);
    EXPECT_EQ(speed->index, GameSpeed::NORMAL) << "the old key no longer changes the speed";
    Press(engine::KeyCode::F);
    EXPECT_EQ(speed->index, 3);

    // With a text field open the digit belongs to the field, so the index stays at 3 from the F
    // key.
    GetWorld().System<engine::Input>().Keyboard().Open("", engine::KeyboardKind::NumberPad);
    Press(engine::KeyCode::Digit2);
    EXPECT_EQ(speed->index, 3);
}

TEST_F(GameSpeedTest, LeavingTheSceneRestoresNormalSpeedAndBadIndexesAreRefused) {
    speed->SetSpeed(3);
    engine::LogCapture log;
    // The four buttons use indexes 0 to 3, so 4 is the first one too high; the refusal is logged
    // and the speed stays at 4x.
    speed->SetSpeed(4);
    EXPECT_TRUE(log.Contains("speed 4 refused"));
    EXPECT_EQ(GetTime().gameSpeed, 4.0);
    // No frame is stepped after this, so normal speed has to be back by the time SetActive
    // returns.
    speed->GetGameObject().SetActive(false);
    EXPECT_EQ(GetTime().gameSpeed, 1.0);
}

} // namespace
