#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A widget's rectangle, laid out as on the 1920x1080 reference canvas. Anchors are fractions of the parent's
// rectangle ((0, 0) its top left, (1, 1) its bottom right); apart, they stretch the widget with the parent.
// The pivot is a fraction of the widget's own rectangle; anchoredPosition moves the pivot away from its
// anchor point and sizeDelta is the size beyond the anchors' span (the plain size when the anchors meet).
// Units are reference pixels, y growing downwards.
//
// The widget's scale is its object's transform scale (x and y), applied about the pivot to the widget and
// everything under it, so scale tweens work on widgets unchanged. A canvas covers the whole screen at a
// scale that fits the reference height; objects without a rectangle pass their parent's through.
class RectTransform : public Component {
public:
    static constexpr Vec2 REFERENCE_SIZE{1920.0f, 1080.0f};

    static void Reflect();

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // The canvas's size in reference pixels on a screen: the reference height, and the width the screen's
    // shape gives it.
    static Vec2 CanvasSize(Vec2 screenSize);
    // Screen pixels per reference pixel.
    static float CanvasScale(Vec2 screenSize);

    // The rectangle before any scale, in the parent's units: its size is what a layout works with.
    Vec2 Size(Vec2 screenSize) const;
    // Where the widget is on the canvas, scales included.
    UiRect CanvasRect(Vec2 screenSize) const;
    // Where the widget is on the screen, in pixels.
    UiRect ScreenRect(Vec2 screenSize) const;
};

} // namespace engine
