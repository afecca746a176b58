/*
 * Holds the one table that pairs each key code with its name, and looks it up both ways. KeyName
 * uses the code as an index, while KeyFromName searches the names, so the table must stay in the
 * order of the enum with no gaps.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>

namespace engine {

const std::vector<std::pair<KeyCode, std::string_view>>& KeyNames() {
    // Built once, on the first call, and shared from then on. The views point at string literals,
    // so they stay valid for the whole run.
    static const std::vector<std::pair<KeyCode, std::string_view>> names = [] {
        static constexpr std::string_view LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
        static constexpr std::string_view DIGITS[] = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                                      "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
        std::vector<std::pair<KeyCode, std::string_view>> out;
        // The arithmetic relies on A to Z being consecutive in the enum, as Digit0 to Digit9 are
        // below.
        for (int i = 0; i < 26; ++i) {
            out.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), LETTERS[i]);
        }
        for (int i = 0; i < 10; ++i) {
            out.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + i), DIGITS[i]);
        }
        // These follow the 26 letters and 10 digits, so Up must be entry 36, as in the enum. A key
        // added to the enum needs its entry at the same place here, or KeyName returns the wrong
        // name for the keys after it.
        out.insert(out.end(), {{KeyCode::Up, "Up"},
                               {KeyCode::Down, "Down"},
                               {KeyCode::Left, "Left"},
                               {KeyCode::Right, "Right"},
                               {KeyCode::Escape, "Escape"},
                               {KeyCode::Space, "Space"},
                               {KeyCode::Return, "Return"},
                               {KeyCode::Tab, "Tab"},
                               {KeyCode::Backspace, "Backspace"},
                               {KeyCode::Delete, "Delete"},
                               {KeyCode::LeftShift, "LeftShift"},
                               {KeyCode::RightShift, "RightShift"},
                               {KeyCode::LeftControl, "LeftControl"},
                               {KeyCode::RightControl, "RightControl"},
                               {KeyCode::LeftAlt, "LeftAlt"},
                               {KeyCode::RightAlt, "RightAlt"},
                               {KeyCode::F3, "F3"},
                               {KeyCode::Home, "Home"},
                               {KeyCode::Menu, "Menu"}});
        return out;
    }();
    return names;
}

std::string_view KeyName(KeyCode key) {
    // No range check: the key must be one of the enum's values.
    return KeyNames()[static_cast<size_t>(key)].second;
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    auto sameLetters = [](std::string_view a, std::string_view b) {
        // The comparison takes both ends, so lengths must match too: "digit1" finds Digit1, but
        // "Digit" finds nothing.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The casts matter because tolower is undefined for negative char values other than
            // EOF.
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const auto& [key, keyName] : KeyNames()) {
        if (sameLetters(keyName, name)) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace engine
