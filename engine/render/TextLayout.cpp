#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// A label that does not fit is tried again this much smaller, down to the smallest share of its size.
constexpr float FIT_STEP = 0.9f;
constexpr float MIN_FIT_SCALE = 0.5f;
// Rounding that still counts as fitting, in pixels.
constexpr float FIT_SLACK = 0.5f;
// A label keeps this share of its box's width free at each side, so it never touches them.
constexpr float FIT_MARGIN = 0.04f;

struct Line {
    std::vector<PlacedText> pieces;
    std::vector<float> widths;
    float width = 0.0f;
    float height = 0.0f;
    // Begun because the text ran out of room rather than at a line break: it starts with no spaces.
    bool wrapped = false;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// The code point starting at text[i] and its length in bytes; a broken sequence reads as one byte.
char32_t CodePointAt(std::string_view text, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead < 0xC0 || i + length > text.size()) {
        length = 1;
        return lead;
    }
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    return c;
}

// Chinese and Japanese are written without spaces: a line may break before or after any ideograph or kana.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks that never begin a line, so they go with the character before them.
bool KeepsToThePrevious(char32_t c) {
    constexpr std::u32string_view CLOSING = U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\u300D\u300F"
                                            U"\u3009\u300B\u3011\uFF09\u30FC\u30FB";
    return CLOSING.find(c) != std::u32string_view::npos;
}

// The next word, run of spaces or line break at the start of the text. An ideograph or kana is a word of
// its own, with the closing marks after it.
std::string_view NextToken(std::string_view text) {
    if (text.front() == '\n') {
        return text.substr(0, 1);
    }
    size_t length = 0;
    if (BreaksAnywhere(CodePointAt(text, 0, length))) {
        size_t next = 0;
        while (length < text.size() && KeepsToThePrevious(CodePointAt(text, length, next))) {
            length += next;
        }
        return text.substr(0, length);
    }
    const bool space = IsSpace(text.front());
    size_t end = length;
    while (end < text.size() && text[end] != '\n' && IsSpace(text[end]) == space &&
           !BreaksAnywhere(CodePointAt(text, end, length))) {
        end += length;
    }
    return text.substr(0, end);
}

void DropTrailingSpaces(Line& line) {
    while (!line.pieces.empty() && IsSpace(line.pieces.back().text.front())) {
        line.width -= line.widths.back();
        line.pieces.pop_back();
        line.widths.pop_back();
    }
}

// The block broken into lines no wider than maxWidth where it can be, with every size times scale.
std::vector<Line> Break(const TextBlock& block, float scale, float maxWidth,
                        const TextLayout::Measure& measure) {
    const bool wrap = block.flow == TextFlow::Label;
    std::vector<Line> lines(1);
    for (const TextRun& run : block.runs) {
        const float size = run.pixelSize * scale;
        lines.back().height = std::max(lines.back().height, size);
        for (std::string_view rest = run.text; !rest.empty();) {
            const std::string_view token = NextToken(rest);
            rest.remove_prefix(token.size());
            if (token == "\n") {
                lines.emplace_back().height = size;
                continue;
            }
            const bool space = IsSpace(token.front());
            const float width = measure(token, size);
            if (wrap && !space && !lines.back().pieces.empty() && lines.back().width + width > maxWidth) {
                DropTrailingSpaces(lines.back());
                Line& next = lines.emplace_back();
                next.height = size;
                next.wrapped = true;
            }
            Line& line = lines.back();
            if (space && line.wrapped && line.pieces.empty()) {
                continue;
            }
            line.pieces.push_back({{line.width, 0.0f}, std::string(token), run.color, size, run.bold});
            line.widths.push_back(width);
            line.width += width;
            line.height = std::max(line.height, size);
        }
    }
    return lines;
}

bool Fits(const std::vector<Line>& lines, Vec2 room) {
    float height = 0.0f;
    for (const Line& line : lines) {
        if (line.width > room.x + FIT_SLACK) {
            return false;
        }
        height += line.height;
    }
    return height <= room.y + FIT_SLACK;
}

} // namespace

TextLayoutResult TextLayout::Lay(const TextBlock& block) const {
    const bool wrap = block.flow == TextFlow::Label;
    const float maxWidth = block.rect.size.x;
    // Labels wrap and fit inside their box less its side margins; fields use it all.
    const Vec2 room{wrap ? maxWidth * (1.0f - FIT_MARGIN * 2.0f) : maxWidth, block.rect.size.y};
    std::vector<Line> lines = Break(block, 1.0f, room.x, measure_);
    // A label too long for its box (a longer language, a bigger number) is set smaller until it fits.
    if (wrap && block.rect.size.x > 0.0f && block.rect.size.y > 0.0f) {
        for (float scale = FIT_STEP; !Fits(lines, room) && scale >= MIN_FIT_SCALE; scale *= FIT_STEP) {
            lines = Break(block, scale, room.x, measure_);
        }
    }

    float blockHeight = 0.0f;
    for (const Line& line : lines) {
        blockHeight += line.height;
    }
    TextLayoutResult result;
    float top = block.rect.min.y + (block.rect.size.y - blockHeight) * 0.5f;
    for (const Line& line : lines) {
        float left = block.rect.min.x;
        if (wrap) {
            left += (maxWidth - line.width) * 0.5f;
        } else if (line.width > maxWidth) {
            left = block.rect.Max().x - line.width;
        }
        for (const PlacedText& piece : line.pieces) {
            PlacedText placed = piece;
            // Smaller pieces sit on the line's baseline side, as type of mixed sizes does.
            placed.position = {left + piece.position.x, top + line.height - piece.pixelSize};
            result.pieces.push_back(std::move(placed));
        }
        result.caretAt = {left + line.width, top};
        result.caretHeight = line.height;
        top += line.height;
    }
    return result;
}

} // namespace engine
