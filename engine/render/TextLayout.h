#pragma once

#include "engine/render/WidgetSurface.h"

#include <functional>
#include <string_view>

namespace engine {

// A piece of a laid-out text block, placed by its top left corner.
struct PlacedText {
    Vec2 position{0.0f};
    std::string text;
    Color color;
    float pixelSize = 0.0f;
    bool bold = false;
};

struct TextLayoutResult {
    std::vector<PlacedText> pieces;
    // Where the caret stands (its top) and how tall it is; only for a block that asks for one.
    Vec2 caretAt{0.0f};
    float caretHeight = 0.0f;
};

// Lays a block out by its flow, with the width a font gives a piece of text at a pixel size. Labels keep a
// small margin free at their rectangle's sides and wrap between words, and between any two Chinese or
// Japanese characters (never before a closing mark); a label that still does not fit is set smaller, step
// by step down to about half its size, and a word too wide even then keeps a line of its own. Explicit line
// breaks are kept in both flows.
class TextLayout {
public:
    using Measure = std::function<float(std::string_view text, float pixelSize)>;

    explicit TextLayout(Measure measure) : measure_(std::move(measure)) {}

    TextLayoutResult Lay(const TextBlock& block) const;

private:
    Measure measure_;
};

} // namespace engine
