#include "engine/input/Utf8.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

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

struct Range {
    uint32_t first;
    uint32_t last;
};

bool InRanges(uint32_t codePoint, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges) {
        if (codePoint >= r.first && codePoint <= r.last) {
            return true;
        }
    }
    return false;
}

constexpr uint32_t ZERO_WIDTH_JOINER = 0x200D;

// Code points that belong to the character before them: combining marks of the scripts the game shows,
// joiners, variation selectors, emoji skin tones and tag characters.
bool ExtendsPrevious(uint32_t c) {
    return InRanges(c, {{0x0300, 0x036F},   {0x0483, 0x0489},  {0x0591, 0x05BD}, {0x0610, 0x061A},
                        {0x064B, 0x065F},   {0x0900, 0x0903},  {0x093A, 0x094F}, {0x0951, 0x0957},
                        {0x0962, 0x0963},   {0x0E31, 0x0E31},  {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
                        {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},  {0x200C, 0x200D}, {0x20D0, 0x20FF},
                        {0x3099, 0x309A},   {0xFE00, 0xFE0F},  {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF},
                        {0xE0020, 0xE007F}, {0xE0100, 0xE01EF}});
}

bool IsRegionalIndicator(uint32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Spaces and the invisible characters that show nothing on their own.
bool IsBlankCodePoint(uint32_t c) {
    return c == ' ' || c == 0xA0 || c == 0x1680 || c == 0x180E || c == 0x3000 || c == 0xFEFF ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) ||
           ExtendsPrevious(c);
}

struct CodePoint {
    size_t offset;
    uint32_t value;
};

// The code points of text; bytes that do not decode count as one code point each.
std::vector<CodePoint> Decode(std::string_view text) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < text.size();) {
        uint32_t value = 0;
        const size_t length = DecodeAt(text, i, value);
        out.push_back({i, length ? value : 0xFFFD});
        i += length ? length : 1;
    }
    return out;
}

// Whether a character boundary lies before code point k: not inside a base with its marks, an emoji
// sequence joined by ZWJ, or a flag's pair of regional indicators.
bool BoundaryBefore(const std::vector<CodePoint>& cps, size_t k) {
    if (k == 0 || k >= cps.size()) {
        return true;
    }
    if (ExtendsPrevious(cps[k].value) || cps[k - 1].value == ZERO_WIDTH_JOINER) {
        return false;
    }
    if (IsRegionalIndicator(cps[k].value)) {
        size_t before = 0;
        for (size_t j = k; j > 0 && IsRegionalIndicator(cps[j - 1].value); --j) {
            ++before;
        }
        return before % 2 == 0;
    }
    return true;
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
    const std::vector<CodePoint> cps = Decode(text);
    if (count >= cps.size()) {
        return std::string(text);
    }
    size_t cut = count;
    while (!BoundaryBefore(cps, cut)) {
        --cut;
    }
    return std::string(text.substr(0, cps[cut].offset));
}

void EraseLastCharacter(std::string& text) {
    const std::vector<CodePoint> cps = Decode(text);
    if (cps.empty()) {
        return;
    }
    size_t start = cps.size() - 1;
    while (!BoundaryBefore(cps, start)) {
        --start;
    }
    text.erase(cps[start].offset);
}

bool IsBlank(std::string_view text) {
    for (const CodePoint& cp : Decode(text)) {
        if (!IsBlankCodePoint(cp.value)) {
            return false;
        }
    }
    return true;
}

} // namespace engine
