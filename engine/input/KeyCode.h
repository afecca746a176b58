#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Keys the game and the tools read. Home and Menu are the phone's platform keys; the platform layer maps its
// own codes onto these.
enum class KeyCode {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Space,
    Return,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F3,
    Home,
    Menu,
};

inline constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Menu) + 1;

// Every key with its name, in enum order ("A", "Digit0", "Up", "Return", "Home"...).
const std::vector<std::pair<KeyCode, std::string_view>>& KeyNames();
std::string_view KeyName(KeyCode key);
// Names compare without regard to case; nothing for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);

} // namespace engine
