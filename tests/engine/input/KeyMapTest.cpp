/*
 * Exercises the table that ties named actions to keys: refusing clashes, reading an action through
 * Input, and keeping changed bindings as text. The fixture defines two actions on the world's own
 * KeyMap, which the tests then rebind, press or reload. An injected key still needs a stepped
 * frame before an action sees it. Rebinding also writes the text form to Preferences, where a
 * later map finds it.
 */
#include "engine/input/KeyMap.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class KeyMapTest : public TestWorld {
protected:
    KeyMapTest() {
        keys.Define("Pause", "Pause or resume", KeyCode::Space);
        keys.Define("Use", "Use", KeyCode::E);
    }
    // Member initialisers run before the constructor body, so this reference is already bound when
    // the Define calls use it.
    KeyMap& keys = GetWorld().System<KeyMap>();
};

TEST_F(KeyMapTest, AKeyHeldByAnotherActionIsRefusedWithItsName) {
    // Rebind returns a message when it refuses and an empty optional when it succeeds, so
    // has_value() means failure throughout these tests.
    const auto refused = keys.Rebind("Use", KeyCode::Space);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, "Space is already used for \"Pause or resume\".");
    EXPECT_EQ(keys.KeyOf("Use"), KeyCode::E);
    EXPECT_TRUE(keys.Rebind("Jump", KeyCode::J).has_value()) << "an unknown action";
    EXPECT_FALSE(keys.Rebind("Use", KeyCode::F).has_value());
    EXPECT_EQ(keys.KeyOf("Use"), KeyCode::F);
    EXPECT_FALSE(keys.Rebind("Use", KeyCode::F).has_value()) << "its own key again";
}

TEST_F(KeyMapTest, PressedReadsTheBoundKey) {
    ASSERT_FALSE(keys.Rebind("Use", KeyCode::F).has_value());
    Input& input = GetWorld().System<Input>();
    // E is the default key that the rebinding replaced, so it must no longer trigger the action.
    input.InjectKeyDown(KeyCode::E);
    StepFrames(1);
    EXPECT_FALSE(keys.Pressed(input, "Use"));
    input.InjectKeyDown(KeyCode::F);
    StepFrames(1);
    EXPECT_TRUE(keys.Pressed(input, "Use"));
    EXPECT_FALSE(keys.Pressed(input, "Nothing"));
}

TEST_F(KeyMapTest, HeldKeysMakeAnAxisAndNothingReadsWhileAKeyIsBeingChosen) {
    keys.Define("Right", "Right", KeyCode::D);
    keys.Define("Left", "Left", KeyCode::A);
    Input& input = GetWorld().System<Input>();
    input.InjectKeyDown(KeyCode::D);
    StepFrames(1);
    EXPECT_EQ(keys.Axis(input, "Right", "Left"), 1.0f);
    input.InjectKeyDown(KeyCode::A);
    // D is still held, so the positive and negative keys cancel out to 0.
    StepFrames(1);
    EXPECT_EQ(keys.Axis(input, "Right", "Left"), 0.0f);
    input.InjectKeyUp(KeyCode::D);
    StepFrames(1);
    EXPECT_EQ(keys.Axis(input, "Right", "Left"), -1.0f);
    keys.SetCapturing(true);
    // A is still physically held here; only the capturing state makes the action read as released.
    EXPECT_FALSE(keys.Held(input, "Left"));
    EXPECT_EQ(KeyMap::DisplayName(KeyCode::Digit7), "7");
    EXPECT_EQ(KeyMap::DisplayName(KeyCode::LeftShift), "LeftShift");
}

TEST_F(KeyMapTest, TextKeepsOnlyChangedBindingsAndReadsBackTheSame) {
    EXPECT_EQ(keys.ToText(), "");
    ASSERT_FALSE(keys.Rebind("Use", KeyCode::F).has_value());
    ASSERT_FALSE(keys.Rebind("Pause", KeyCode::P).has_value());
    const std::string text = keys.ToText();
    // Items follow the order of definition, not of rebinding: Use was changed first but Pause was
    // defined first.
    EXPECT_EQ(text, "Pause=P;Use=F");
    keys.ResetDefaults();
    EXPECT_EQ(keys.KeyOf("Pause"), KeyCode::Space);
    keys.FromText(text);
    EXPECT_EQ(keys.KeyOf("Pause"), KeyCode::P);
    EXPECT_EQ(keys.KeyOf("Use"), KeyCode::F);
}

TEST_F(KeyMapTest, BrokenTextIsSkippedItemByItemAndLaterActionsTakeTheirWaitingBinding) {
    LogCapture log;
    // Items apply from left to right. Nokey is unknown, "garbage" has no key part, and Pause=E is
    // refused because Use still holds E at that point. Speed has no action yet and waits, the
    // empty item is passed over, and the last item moves Use to G.
    keys.FromText("Use=Nokey;garbage;Pause=E;Speed=Digit5;;Use=G");
    EXPECT_TRUE(log.Contains("names no key"));
    EXPECT_TRUE(log.Contains("already used"));
    EXPECT_EQ(keys.KeyOf("Use"), KeyCode::G);
    EXPECT_EQ(keys.KeyOf("Pause"), KeyCode::Space);
    EXPECT_EQ(keys.ToText(), "Use=G;Speed=Digit5") << "a waiting binding is kept";
    keys.Define("Speed", "Faster", KeyCode::Digit4);
    EXPECT_EQ(keys.KeyOf("Speed"), KeyCode::Digit5);
}

TEST_F(KeyMapTest, RebindingsAreStoredAndReadBackByTheNextMap) {
    ASSERT_FALSE(keys.Rebind("Use", KeyCode::F).has_value());
    EXPECT_EQ(GetWorld().System<Preferences>().Store().GetString(KeyMap::PREF_KEY), "Use=F");
    // A second map on the same world shares its Preferences, so it stands in for the map of a
    // later run.
    KeyMap next(GetWorld());
    next.Define("Use", "Use", KeyCode::E);
    EXPECT_EQ(next.KeyOf("Use"), KeyCode::F);
    // Resetting has to reach the store too, or the next map would bring the old binding back.
    keys.ResetDefaults();
    EXPECT_EQ(GetWorld().System<Preferences>().Store().GetString(KeyMap::PREF_KEY), "");
}

} // namespace
} // namespace engine
