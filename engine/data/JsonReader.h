#pragma once

#include "engine/data/TypeInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one way outside bytes become JSON (scenes, templates, settings, animators, saves; Assets::LoadJson and
// ParseJson add the file's name and log). It never throws: broken syntax, text that is not UTF-8, numbers
// beyond double range and nesting deeper than MAX_DEPTH come back as a reason with the byte where known. It
// gives the values the JSON library's own parser gives for the same text (a later duplicate key replaces the
// earlier value in its place), in one pass whose time stays linear in the size.
class JsonReader {
public:
    // Far above any shipped file (under 20 levels), far below what the recursive readers could not take.
    static constexpr int MAX_DEPTH = 256;

    static std::optional<Json> Parse(std::string_view text, std::string& error);
};

} // namespace engine
