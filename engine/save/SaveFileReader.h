#pragma once

#include "engine/save/SaveContents.h"

#include <optional>
#include <string>

namespace engine {

// Parses a save file and checks all of it before anything is applied: the magic, the format, the shape of
// every reference and component entry, and that every id an entry names exists, is of a kind that fits and
// leads to no cycle. A file that fails any check is refused whole, with the first reason found.
class SaveFileReader {
public:
    static std::optional<SaveContents> Read(const std::string& text, std::string& reason);
};

} // namespace engine
