/*
 * Checks KeyFromScancode against a table of known keys and a list of keys that must give nothing.
 */
#include "engine/platform/SdlKeys.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SdlKeysTest, KeysMapByTheirPlaceOnTheKeyboard) {
    // Several scancodes may share one key: the main Return and the keypad's Enter both give
    // KeyCode::Return, and AC_BACK gives Escape as the Escape key does.
    const struct {
        SDL_Scancode scancode;
        KeyCode key;
    } cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_W, KeyCode::W},
        {SDL_SCANCODE_Z, KeyCode::Z},           {SDL_SCANCODE_1, KeyCode::Digit1},
        {SDL_SCANCODE_9, KeyCode::Digit9},      {SDL_SCANCODE_0, KeyCode::Digit0},
        {SDL_SCANCODE_UP, KeyCode::Up},         {SDL_SCANCODE_RIGHT, KeyCode::Right},
        {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDL_SCANCODE_RALT, KeyCode::RightAlt}, {SDL_SCANCODE_AC_HOME, KeyCode::Home},
        {SDL_SCANCODE_MENU, KeyCode::Menu},
    };
    for (const auto& c : cases) {
        const auto key = KeyFromScancode(c.scancode);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(key) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(*key, c.key) << SDL_GetScancodeName(c.scancode) << " gave " << KeyName(*key);
    }
}

TEST(SdlKeysTest, KeysTheGameDoesNotKnowGiveNothing) {
    // The keypad's 5 must not pass for Digit5, and SDL_SCANCODE_UNKNOWN must map to nothing as
    // well.
    for (SDL_Scancode scancode :
         {SDL_SCANCODE_F5, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_KP_5, SDL_SCANCODE_UNKNOWN}) {
        EXPECT_FALSE(KeyFromScancode(scancode)) << SDL_GetScancodeName(scancode);
    }
}

} // namespace
} // namespace engine
