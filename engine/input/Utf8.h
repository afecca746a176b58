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
// At most count code points from the start. Never cuts a code point, nor a character made of several (a
// letter with its combining marks, an emoji with its skin tone or ZWJ sequence, a flag): such a character
// goes whole when it does not fit.
std::string FirstCodePoints(std::string_view text, size_t count);
// Removes the last character, whole, as FirstCodePoints counts characters (a backspace); nothing happens to
// empty text.
void EraseLastCharacter(std::string& text);
// True when the text shows nothing: empty, or only spaces and invisible marks.
bool IsBlank(std::string_view text);

} // namespace engine
