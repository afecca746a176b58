#include "engine/input/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// Length of the valid sequence starting at i with its code point, or 0 when the bytes there are broken.
size_t DecodeAt(std::string_view s, size_t i, uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80u) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

bool IsControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

} // namespace

std::string CleanText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        uint32_t codePoint = 0;
        const size_t length = DecodeAt(bytes, i, codePoint);
        if (length == 0) {
            ++i;
            continue;
        }
        if (!IsControl(codePoint)) {
            out.append(bytes.substr(i, length));
        }
        i += length;
    }
    return out;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        if (!IsContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

std::string FirstCodePoints(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i])) && seen++ == count) {
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

void EraseLastCodePoint(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!IsContinuation(byte)) {
            return;
        }
    }
}

} // namespace engine
