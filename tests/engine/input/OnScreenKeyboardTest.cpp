/*
 * Checks the text editing and the life cycle of the on-screen keyboard, first on its own and then
 * fed by Input. Opening hands out a request number, typing and backspace edit the text, and
 * closing needs the number of the current request. Through Input, queued text and keys are applied
 * during a stepped frame, where Return and Escape end the session with different states.
 */
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OnScreenKeyboardTest, FirstTypingReplacesTheInitialText) {
    OnScreenKeyboard keyboard;
    keyboard.Open("For Sale", KeyboardKind::Default);
    keyboard.Type("Bi");
    keyboard.Type("kes");
    EXPECT_EQ(keyboard.Text(), "Bikes");
}

TEST(OnScreenKeyboardTest, BackspaceFirstClearsTheInitialTextThenRemovesWholeCharacters) {
    OnScreenKeyboard keyboard;
    keyboard.Open("9000", KeyboardKind::NumberPad);
    keyboard.Backspace();
    EXPECT_EQ(keyboard.Text(), "");
    keyboard.Type("a\xC3\xA9");
    keyboard.Backspace();
    EXPECT_EQ(keyboard.Text(), "a");
    keyboard.Backspace();
    // One backspace more than there are characters: on empty text it must do nothing.
    keyboard.Backspace();
    EXPECT_EQ(keyboard.Text(), "");
}

TEST(OnScreenKeyboardTest, EachOpeningIsANewRequestAndOnlyItsOwnerCanCloseIt) {
    OnScreenKeyboard keyboard;
    EXPECT_EQ(keyboard.Status(), KeyboardStatus::Hidden);
    const int first = keyboard.Open("", KeyboardKind::Default);
    const int second = keyboard.Open("x", KeyboardKind::PhonePad);
    EXPECT_NE(first, second);
    // The second Open took the keyboard over, so the first number is stale and closing with it has
    // no effect.
    keyboard.Close(first);
    EXPECT_TRUE(keyboard.Active());
    EXPECT_EQ(keyboard.Kind(), KeyboardKind::PhonePad);
    keyboard.Close(second);
    EXPECT_EQ(keyboard.Status(), KeyboardStatus::LostFocus);
    keyboard.Type("late");
    EXPECT_EQ(keyboard.Text(), "x") << "a closed keyboard takes no typing";
}

class KeyboardThroughInputTest : public TestWorld {
public:
    Input& In() { return GetWorld().System<Input>(); }
};

TEST_F(KeyboardThroughInputTest, TypedTextAndKeysEditTheOpenKeyboardInOrder) {
    In().Keyboard().Open("0", KeyboardKind::NumberPad);
    In().InjectText("120");
    In().InjectKeyDown(KeyCode::Backspace);
    In().InjectText("50");
    // Queue order matters: "120" replaces "0", the backspace leaves "12", and "50" makes "1250".
    // Applying all the text before the key would give "1205".
    StepFrames(1);
    EXPECT_EQ(In().Keyboard().Text(), "1250");
    EXPECT_TRUE(In().Keyboard().Active());
    In().InjectKeyUp(KeyCode::Backspace);
    In().InjectKeyDown(KeyCode::Return);
    StepFrames(1);
    EXPECT_EQ(In().Keyboard().Status(), KeyboardStatus::Done);
    EXPECT_EQ(In().Keyboard().Text(), "1250");
}

TEST_F(KeyboardThroughInputTest, EscapeCancels) {
    In().Keyboard().Open("name", KeyboardKind::Default);
    In().InjectKeyDown(KeyCode::Escape);
    StepFrames(1);
    EXPECT_EQ(In().Keyboard().Status(), KeyboardStatus::Canceled);
}

} // namespace
} // namespace engine
