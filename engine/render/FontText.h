#pragma once

#include <string>
#include <string_view>

namespace engine {

// The built-in label font knows printable ASCII and line breaks only. Anything else (a player's UTF-8
// showroom name, control characters) becomes one '?' per character, so every byte handed to the font is one
// it has.
std::string ToFontText(std::string_view utf8);

} // namespace engine
