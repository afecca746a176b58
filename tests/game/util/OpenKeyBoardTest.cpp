/*
 * Checks that OpenKeyBoard opens the world's on-screen keyboard with empty text and the authored
 * kind. One test calls the operation by name through ActionList, as a bound event would, and the
 * other calls the method directly on a component without an authored kind.
 */
#include "game/util/OpenKeyBoard.h"

#include "engine/input/Input.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

class OpenKeyBoardTest : public UtilTestWorld {
protected:
    engine::OnScreenKeyboard& Keyboard() { return GetWorld().System<engine::Input>().Keyboard(); }
};

TEST_F(OpenKeyBoardTest, ABoundCallOpensAnEmptyKeyboardOfTheChosenKind) {
    engine::GameObject& button = Build(
        R"({"name": "NameButton", "components": [{"type": "OpenKeyBoard", "keyboardType": "PhonePad"}]})");
    // A keyboard left open by someone else with text in it is taken over, not appended to.
    Keyboard().Open("Old Name", engine::KeyboardKind::Default);
    // The keyboard is already active here, so Active alone would prove nothing; a higher request
    // number shows it was opened again.
    const int earlier = Keyboard().Request();

    std::string error;
    ASSERT_TRUE(engine::ActionList::Call(button, "OpenKeyboard", {}, error)) << error;
    EXPECT_TRUE(Keyboard().Active());
    EXPECT_GT(Keyboard().Request(), earlier);
    EXPECT_EQ(Keyboard().Kind(), engine::KeyboardKind::PhonePad);
    EXPECT_EQ(Keyboard().Text(), "");
}

TEST_F(OpenKeyBoardTest, KindDefaultsToLetters) {
    Build(R"({"name": "NameButton", "components": [{"type": "OpenKeyBoard"}]})")
        .GetComponent<OpenKeyBoard>()
        ->OpenKeyboard();
    EXPECT_EQ(Keyboard().Kind(), engine::KeyboardKind::Default);
}

} // namespace
