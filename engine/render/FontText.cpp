/*
 * Rewrites UTF-8 text byte by byte into what the label font can draw, never making it longer.
 */
#include "engine/render/FontText.h"

namespace engine {

namespace {
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char LAST_PRINTABLE = 0x7e;
// Bytes 10xxxxxx continue a UTF-8 character begun earlier.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}
} // namespace

std::string ToFontText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= FIRST_PRINTABLE && byte <= LAST_PRINTABLE) || c == '\n') {
            out.push_back(c);
        } else if (!IsContinuation(byte)) {
            // Only a character's first byte gets here: "é" is C3 A9, so C3 writes the '?' and A9
            // is skipped.
            out.push_back('?');
        }
    }
    return out;
}

} // namespace engine
