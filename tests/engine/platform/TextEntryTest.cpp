#include "engine/platform/TextEntry.h"

#include "engine/input/OnScreenKeyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Text entry belongs to SDL's video system; the offscreen driver has one without a display.
class TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(TextEntryTest, SdlTextEntryIsOpenExactlyWhileTheKeyboardRequestIs) {
    SDL_StartTextInput();
    OnScreenKeyboard keyboard;
    TextEntry entry(keyboard);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "walking keys must not type";

    const int first = keyboard.Open("Moto", KeyboardKind::Default);
    entry.Sync();
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(entry.IsOpen());

    // A second field taking the keyboard over keeps entry open.
    keyboard.Open("", KeyboardKind::NumberPad);
    keyboard.Close(first);
    entry.Sync();
    EXPECT_TRUE(SDL_IsTextInputActive());

    keyboard.Submit();
    entry.Sync();
    EXPECT_FALSE(SDL_IsTextInputActive());

    keyboard.Open("x", KeyboardKind::Default);
    entry.Sync();
    keyboard.Cancel();
    entry.Sync();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

} // namespace
} // namespace engine
