/*
 * Maps SDL scancodes to the engine's key codes, by offset for letters and the digits 1 to 9 and by
 * a switch for the rest.
 */
#include "engine/platform/SdlKeys.h"

namespace engine {

std::optional<KeyCode> KeyFromScancode(SDL_Scancode scancode) {
    // Both enums must list A to Z without gaps. D lies 3 after A in SDL, so it becomes the key
    // code 3 after KeyCode::A; an entry inserted between the letters would shift all that follow.
    // The same holds for Digit1 to Digit9 below.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    }
    // SDL counts the digit row from 1 to 9, then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (scancode - SDL_SCANCODE_1));
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return KeyCode::Digit0;
    case SDL_SCANCODE_UP:
        return KeyCode::Up;
    case SDL_SCANCODE_DOWN:
        return KeyCode::Down;
    case SDL_SCANCODE_LEFT:
        return KeyCode::Left;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::Right;
    // Several scancodes may share one key code, and the game then cannot tell them apart.
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return KeyCode::Escape;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::Return;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_F3:
        return KeyCode::F3;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
        return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
        return KeyCode::RightAlt;
    // This is the consumer Home key; a keyboard's navigation Home key, SDL_SCANCODE_HOME, falls
    // through to nothing.
    case SDL_SCANCODE_AC_HOME:
        return KeyCode::Home;
    case SDL_SCANCODE_MENU:
        return KeyCode::Menu;
    default:
        return std::nullopt;
    }
}

} // namespace engine
