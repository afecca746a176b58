#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for typed text. Text from the platform or a script is cleaned before anything stores it, so
// labels and fields only ever hold whole, printable code points.

// The valid, printable code points of bytes: broken sequences, overlong forms, surrogates and control
// characters (line breaks, tabs, delete) are left out.
std::string CleanText(std::string_view bytes);
size_t CodePointCount(std::string_view text);
// At most count code points from the start; never cuts one in half.
std::string FirstCodePoints(std::string_view text, size_t count);
// Removes the last code point (a backspace); nothing happens to empty text.
void EraseLastCodePoint(std::string& text);

} // namespace engine
