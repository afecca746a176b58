#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/WidgetSurface.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
class Ui;
class World;
class WidgetSurface;

// How a button, toggle, slider or input field shows what the pointer is doing to it.
enum class WidgetState { Normal, Hovered, Pressed, Disabled };

// Draws the widget model onto a surface: the screen canvases in sort order (equal ones in scene order), and
// in each every active widget at its rectangle, parents first and later siblings over earlier ones, which
// is the order the pointer finds them in. A world-space canvas is drawn where its object shows on the
// screen. The painter handles no input: the Ui system routes the pointer, and the painter shows the state
// it leaves behind (hovered, pressed, disabled, a slider's value, a toggle's state, a field's text).
//
// Per object: its image (tinted by the state when the object is a button, toggle or field), then the
// control's own parts (a plate for a button without an image, a check box, a track with its handle, a
// field with its text and caret), then its label.
class WidgetPainter {
public:
    // Seconds of the caret's blink: shown for the first half, hidden for the second.
    static constexpr double CARET_BLINK_PERIOD = 1.0;

    explicit WidgetPainter(World& world) : world_(world) {}

    // A screen of that size in pixels; a size without area draws nothing.
    void Paint(Vec2 screenSize, WidgetSurface& surface);

    static Color Tint(const Color& color, WidgetState state);
    // How a label is set: its runs at the object's pixels per reference pixel, in its rectangle. Also what
    // a layout check lays out to see whether the text fits.
    static TextBlock LabelBlock(const Text& text, const UiRect& rect, float pixelsPerReferencePixel);

private:
    // Where an object is drawn, and its screen pixels per reference pixel (canvas and widget scales).
    struct Placed {
        UiRect rect;
        float scale = 1.0f;
    };

    void PaintCanvas(const Canvas& canvas);
    void Visit(GameObject& object, const Placed& parent);
    void Draw(GameObject& object, const Placed& placed);
    void DrawImage(Image& image, const UiRect& rect, WidgetState state);
    void DrawPlate(const UiRect& rect, WidgetState state);
    void DrawToggle(const Toggle& toggle, const UiRect& rect, WidgetState state);
    void DrawSlider(const Slider& slider, const UiRect& rect, WidgetState state);
    void DrawField(const InputField& field, const Placed& placed, WidgetState state, bool hasImage);
    void DrawLabel(const Text& text, const Placed& placed);
    WidgetState StateOf(const GameObject& object, bool interactable) const;

    World& world_;
    // Set for the length of one Paint.
    WidgetSurface* surface_ = nullptr;
    Ui* ui_ = nullptr;
    Vec2 screen_{0.0f};
    Vec2 offset_{0.0f};
    const GameObject* hovered_ = nullptr;
    std::vector<const GameObject*> pressed_;
};

} // namespace engine
