/*
 * Lays JSON out as text by one recursive rule: a value goes on one line when it fits, else it
 * opens into one item a line, two columns deeper. Write passes the value through Clean before Lay
 * measures and writes it; WriteExpanded skips Clean, so numbers stay as given. No state is kept
 * between calls.
 */
#include "app/editor/JsonLayout.h"

#include <cmath>

namespace editor {

using engine::Json;

Json JsonLayout::Clean(const Json& value) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) {
            out.push_back(Clean(item));
        }
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, item] : value.items()) {
            out[key] = Clean(item);
        }
        return out;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) {
            return value;
        }
        const double rounded = std::round(d * 1e6) / 1e6;
        // Below 9e15 a double holds whole numbers exactly, so the cast loses nothing; larger ones
        // stay floats. 2.0 becomes 2, -0.0 becomes 0, and 0.10000000149 becomes 0.1 below.
        if (rounded == std::trunc(rounded) && std::fabs(rounded) < 9e15) {
            return static_cast<int64_t>(rounded);
        }
        // The shortest text of the rounded double, as the data tools write it.
        return Json::parse(Json(rounded).dump());
    }
    return value;
}

std::string JsonLayout::Flat(const Json& value) {
    if (value.is_array()) {
        std::string out = "[";
        bool first = true;
        for (const Json& item : value) {
            out += first ? "" : ", ";
            out += Flat(item);
            first = false;
        }
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += first ? "" : ", ";
            // With the replace handler, bytes that are not valid UTF-8 become a replacement
            // character instead of making dump throw.
            out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + Flat(item);
            first = false;
        }
        return out + "}";
    }
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonLayout::Lay(const Json& value, size_t indent, size_t prefix, size_t width, std::string& out) {
    const std::string flat = Flat(value);
    // Columns are counted in code points, as the tools count characters.
    size_t columns = 0;
    for (unsigned char c : flat) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte "é"
        // is one column.
        columns += (c & 0xC0) != 0x80;
    }
    if (columns + indent + prefix <= width || !value.is_structured() || value.empty()) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    if (value.is_array()) {
        for (const Json& item : value) {
            out += first ? "" : ",\n";
            out += pad;
            Lay(item, indent + 2, 1, width, out);
            first = false;
        }
    } else {
        for (const auto& [key, item] : value.items()) {
            const std::string name = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += first ? "" : ",\n";
            out += pad + name + ": ";
            // The prefix is the quoted key, the ": " and one column for a comma. With "name" (6
            // columns quoted) it is 9, so at indent 2 and width 120 the value may take 109
            // columns.
            Lay(item, indent + 2, name.size() + 3, width, out);
            first = false;
        }
    }
    out += "\n" + std::string(indent, ' ') + (value.is_array() ? "]" : "}");
}

std::string JsonLayout::Write(const Json& value) {
    std::string out;
    Lay(Clean(value), 0, 0, WIDTH, out);
    return out + "\n";
}

std::string JsonLayout::WriteExpanded(const Json& value) {
    std::string out;
    // A width nothing fits in: only scalars and empty lists stay on their line.
    Lay(value, 0, 0, 0, out);
    return out + "\n";
}

} // namespace editor
