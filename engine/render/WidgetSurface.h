#pragma once

#include "engine/core/Color.h"
#include "engine/ui/UiRect.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    Color color = Color::White();
    // Screen pixels.
    float pixelSize = 0.0f;
    bool bold = false;
};

enum class TextFlow {
    // Wrapped at the rectangle's width, every line centred, the block centred vertically.
    Label,
    // One line from the left, centred vertically; a line too long for the rectangle is moved left so its
    // end (where typing goes on) stays inside.
    Field,
};

struct TextBlock {
    UiRect rect;
    std::vector<TextRun> runs;
    TextFlow flow = TextFlow::Label;
    // A caret after the last character, in the last run's colour and size.
    bool caret = false;
};

// What widgets are drawn on: screen pixels from the top left, y growing downwards, linear colours.
// WidgetPainter decides what goes where; a surface only puts it on the screen (or, in tests, records it).
class WidgetSurface {
public:
    virtual ~WidgetSurface() = default;

    virtual void FillRect(const UiRect& rect, const Color& color, float rounding) = 0;
    // A fan of triangles: the first point is the hub, each further pair of neighbours closes a triangle.
    virtual void FillFan(std::span<const Vec2> points, const Color& color) = 0;
    virtual void StrokeLine(std::span<const Vec2> points, const Color& color, float thickness) = 0;
    virtual void DrawText(const TextBlock& text) = 0;
    // The part `uv` (texture coordinates, from the top left) of the picture atlas over the rectangle, tinted.
    virtual void DrawPicture(const UiRect& rect, const UiRect& uv, const Color& tint) = 0;
    // Nothing outside the rectangle is drawn until the matching PopClip; clips nest by intersection.
    virtual void PushClip(const UiRect& rect) = 0;
    virtual void PopClip() = 0;
};

} // namespace engine
