#pragma once

#include "engine/data/TypeInfo.h"

#include <string>

namespace editor {

// Lays JSON out as the repository's data files are laid out (tools/template_json.py): a value on one line
// when it fits in WIDTH columns, else one item a line; whole floats are written as integers and numbers lose
// their binary tails, so an editor's save changes only the lines it edited.
class JsonLayout {
public:
    static constexpr size_t WIDTH = 120;

    static std::string Write(const engine::Json& value);
    // Every item on a line of its own, indented by two (as json.dumps(indent=2) writes): how hand-kept files
    // such as the settings are laid out.
    static std::string WriteExpanded(const engine::Json& value);
    // One line, with ", " and ": " between items.
    static std::string Flat(const engine::Json& value);
    // Floats rounded to 6 decimals, and those that are whole made integers.
    static engine::Json Clean(const engine::Json& value);

private:
    static void Lay(const engine::Json& value, size_t indent, size_t prefix, size_t width, std::string& out);
};

} // namespace editor
