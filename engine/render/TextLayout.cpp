#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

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

// The next word, run of spaces or line break at the start of the text.
std::string_view NextToken(std::string_view text) {
    if (text.front() == '\n') {
        return text.substr(0, 1);
    }
    const bool space = IsSpace(text.front());
    size_t end = 1;
    while (end < text.size() && text[end] != '\n' && IsSpace(text[end]) == space) {
        ++end;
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

} // namespace

TextLayoutResult TextLayout::Lay(const TextBlock& block) const {
    const bool wrap = block.flow == TextFlow::Label;
    const float maxWidth = block.rect.size.x;
    std::vector<Line> lines(1);
    for (const TextRun& run : block.runs) {
        lines.back().height = std::max(lines.back().height, run.pixelSize);
        for (std::string_view rest = run.text; !rest.empty();) {
            const std::string_view token = NextToken(rest);
            rest.remove_prefix(token.size());
            if (token == "\n") {
                lines.emplace_back().height = run.pixelSize;
                continue;
            }
            const bool space = IsSpace(token.front());
            const float width = measure_(token, run.pixelSize);
            if (wrap && !space && !lines.back().pieces.empty() && lines.back().width + width > maxWidth) {
                DropTrailingSpaces(lines.back());
                Line& next = lines.emplace_back();
                next.height = run.pixelSize;
                next.wrapped = true;
            }
            Line& line = lines.back();
            if (space && line.wrapped && line.pieces.empty()) {
                continue;
            }
            line.pieces.push_back(
                {{line.width, 0.0f}, std::string(token), run.color, run.pixelSize, run.bold});
            line.widths.push_back(width);
            line.width += width;
            line.height = std::max(line.height, run.pixelSize);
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
