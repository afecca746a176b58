// The controls page: an action's button, then a key, moves the action there; a key in use is refused.
#include "game/ui/ControlsPanel.h"

#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/KeyHintText.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Builds a small controls page with a place for the rows and a message line. Tests then act as the
// player does, pressing a row's button and then a key, and read the captions, the message and the
// key map.
class ControlsPanelTest : public UtilTestWorld {
protected:
    ControlsPanelTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        Build(R"({"name": "Controls", "components": [{"type": "Canvas"},
            {"type": "ControlsPanel", "rows": "Controls/Rows", "message": "Controls/Message"}], "children": [
            {"name": "Rows", "components": [{"type": "RectTransform", "sizeDelta": [880, 560]}]},
            {"name": "Message", "components": [{"type": "Text"}]}]})");
        // The scene holds an empty "Rows" object; the panel fills it in the first frame, so no
        // button can be looked up before this.
        StepFrames(1);
    }
    engine::KeyMap& Keys() { return GetWorld().System<engine::KeyMap>(); }
    std::string Message() { return GetWorld().Find("Controls/Message")->GetComponent<engine::Text>()->text; }
    // The key button of an action's row, by the action's place in the map.
    engine::Button& KeyButton(const std::string& action) {
        const auto& actions = Keys().Actions();
        int index = 0;
        while (actions[static_cast<size_t>(index)].name != action) {
            ++index;
        }
        // Counts just the children that have a button, so other children do not shift the place.
        // An action third in the map, at index 2, gets the third button, which relies on the rows
        // following the map's order.
        int seen = -1;
        for (engine::Transform* child : GetWorld().Find("Controls/Rows")->GetTransform().Children()) {
            if (auto* button = child->GetGameObject().GetComponent<engine::Button>();
                button && ++seen == index) {
                return *button;
            }
        }
        throw std::runtime_error("no button for " + action);
    }
    // Reads the text of the button's "Label" child, which shows the key, or the prompt while a key
    // is awaited.
    std::string Caption(const std::string& action) {
        return KeyButton(action)
            .GetGameObject()
            .GetTransform()
            .Find("Label")
            ->GetGameObject()
            .GetComponent<engine::Text>()
            ->text;
    }
    // Press and release each get a frame of their own, so the panel sees a complete key press and
    // no key stays down for the next one.
    void Press(engine::KeyCode key) {
        GetWorld().System<engine::Input>().InjectKeyDown(key);
        StepFrames(1);
        GetWorld().System<engine::Input>().InjectKeyUp(key);
        StepFrames(1);
    }
};

TEST_F(ControlsPanelTest, EveryActionIsListedWithItsKeyAndAPressedKeyTakesItsPlace) {
    for (const char* action : {"MoveForward", "Run", "Throttle", "SteerLeft", "TogglePause", "Speed4x"}) {
        EXPECT_NE(Keys().Find(action), nullptr) << action;
    }
    EXPECT_EQ(Caption("MoveForward"), "W");
    EXPECT_EQ(Caption("Speed2x"), "3");

    // The button only starts the wait for a key; the frame after it lets the prompt appear before
    // the key arrives.
    KeyButton("MoveForward").Press();
    StepFrames(1);
    EXPECT_EQ(Caption("MoveForward"), "Press a key…");
    Press(engine::KeyCode::I);
    EXPECT_EQ(Keys().KeyOf("MoveForward"), engine::KeyCode::I);
    EXPECT_EQ(Message(), "\"Walk forward\" now uses I.");
    EXPECT_EQ(Caption("MoveForward"), "I");
    // The store holds the changed action alone, not the keys that are still at their defaults.
    EXPECT_EQ(GetWorld().System<engine::Preferences>().Store().GetString(engine::KeyMap::PREF_KEY),
              "MoveForward=I");
}

TEST_F(ControlsPanelTest, AKeyInUseIsRefusedEscapeCancelsAndResetBringsTheDefaultsBack) {
    KeyButton("MoveBack").Press();
    StepFrames(1);
    // Space already pauses the game. The refusal names the action that holds the key and leaves
    // MoveBack on S.
    Press(engine::KeyCode::Space);
    EXPECT_EQ(Message(), "Space is already used for \"Pause or resume\". Nothing changed.");
    EXPECT_EQ(Keys().KeyOf("MoveBack"), engine::KeyCode::S);

    KeyButton("MoveBack").Press();
    StepFrames(1);
    // Escape ends the wait without being taken as the new key.
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(Message(), "Nothing changed.");
    EXPECT_EQ(Keys().KeyOf("MoveBack"), engine::KeyCode::S);

    // Rebind returns an empty optional when the key was accepted, so this makes sure there is a
    // change for the reset to undo.
    ASSERT_FALSE(Keys().Rebind("Run", engine::KeyCode::R).has_value());
    GetWorld().FindComponent<ControlsPanel>()->ResetKeys();
    EXPECT_EQ(Keys().KeyOf("Run"), engine::KeyCode::LeftShift);
    // No frame is stepped after the reset, so the captions have to be refreshed within the call
    // itself.
    EXPECT_EQ(Caption("Run"), "LeftShift");
}

TEST_F(ControlsPanelTest, AKeyChosenForAnActionDoesNothingElseWhileTheMapWaitsForIt) {
    // The speed component must be present, or nothing could react to the chosen key and the check
    // would prove nothing.
    Build(R"({"name": "Speed", "components": [{"type": "GameSpeed"}]})");
    StepFrames(1);
    KeyButton("Speed4x").Press();
    StepFrames(1);
    Press(engine::KeyCode::Digit4);
    EXPECT_EQ(Message(), "\"Fourfold speed\" now uses 4.");
    EXPECT_EQ(GetTime().gameSpeed, 1.0) << "the key chosen is not also a speed";
    // The same key a second time, with no row waiting for it, now acts as the fourfold speed.
    Press(engine::KeyCode::Digit4);
    EXPECT_EQ(GetTime().gameSpeed, 4.0) << "afterwards it is";
}

TEST_F(ControlsPanelTest, HintsNameTheKeysInForce) {
    ASSERT_FALSE(Keys().Rebind("MoveForward", engine::KeyCode::I).has_value());
    // Known names become their keys: the rebound I, the defaults A, S and D, and 3 for the double
    // speed. The unknown name and the brace that is never closed stay in the text as written.
    EXPECT_EQ(KeyHintText::Fill(
                  "{MoveForward} {MoveLeft} {MoveBack} {MoveRight}, {Speed2x} for 2×, {Nothing} {", Keys()),
              "I A S D, 3 for 2×, {Nothing} {");
}

} // namespace
