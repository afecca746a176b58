/*
 * Walks the object trees of the root canvases and turns each visible widget into calls on a
 * surface. Paint stores the screen size and pointer state in members, PaintCanvas works out the
 * root rectangle and offset, Visit hands placement down from parent to child, and Draw picks the
 * parts by the type of control. The drawing methods read surface_ and ui_ from those members, so
 * they work only while Paint runs; Tint and LabelBlock are static and need none of it.
 */
#include "engine/render/WidgetPainter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFill.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/PictureTile.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichTextRuns.h"
#include "engine/render/WidgetSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The controls' own parts, for controls that bring no image of their own.
constexpr Color PLATE_COLOR{0.02f, 0.03f, 0.05f, 0.85f};
constexpr Color FRAME_COLOR{0.01f, 0.01f, 0.015f, 1.0f};
constexpr Color FIELD_COLOR{0.85f, 0.85f, 0.85f, 1.0f};
constexpr Color FIELD_TEXT_COLOR{0.01f, 0.01f, 0.015f, 1.0f};
constexpr Color TRACK_COLOR{0.02f, 0.02f, 0.03f, 0.85f};
constexpr Color ACCENT_COLOR{0.02f, 0.25f, 0.8f, 1.0f};
constexpr Color CHECK_COLOR{0.01f, 0.25f, 0.03f, 1.0f};
// Shares of a control's height (or of a picture tile's smaller side).
constexpr float PLATE_ROUNDING = 0.15f;
constexpr float TILE_ROUNDING = 0.12f;
constexpr float TILE_GLYPH_SIZE = 0.45f;
constexpr float TRACK_HEIGHT = 0.3f;
constexpr float FRAME_WIDTH = 0.08f;
constexpr float FIELD_PADDING = 0.2f;
constexpr float FIELD_TEXT_HEIGHT = 0.6f;
// The check mark through a unit box, and its stroke as a share of the box.
constexpr Vec2 CHECK_MARK[] = {{0.22f, 0.52f}, {0.42f, 0.72f}, {0.78f, 0.3f}};
constexpr float CHECK_THICKNESS = 0.12f;
// Hovering lightens towards white by this share; pressing darkens; disabled greys out and fades.
constexpr float HOVER_LIGHTEN = 0.25f;
constexpr float PRESSED_DARKEN = 0.6f;
constexpr float DISABLED_DARKEN = 0.6f;
constexpr float DISABLED_FADE = 0.5f;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The inset is held to half the size on each axis, so the result never turns inside out: 10 by 4
// inset by 3 becomes 4 by 0.
UiRect Inset(const UiRect& rect, float by) {
    const Vec2 inset = glm::min(Vec2(by), rect.size * 0.5f);
    return {rect.min + inset, rect.size - inset * 2.0f};
}

// Gives null both for a missing component and for a disabled one, so callers need a single test.
template <class T> T* EnabledComponent(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

} // namespace

// A red of 0.2 becomes 0.2 + 0.8 * 0.25 = 0.4 when hovered and 0.12 when pressed or disabled. Only
// the disabled state changes alpha, so a fully transparent colour stays transparent in every
// state.
Color WidgetPainter::Tint(const Color& color, WidgetState state) {
    switch (state) {
    case WidgetState::Hovered:
        return {color.r + (1.0f - color.r) * HOVER_LIGHTEN, color.g + (1.0f - color.g) * HOVER_LIGHTEN,
                color.b + (1.0f - color.b) * HOVER_LIGHTEN, color.a};
    case WidgetState::Pressed:
        return {color.r * PRESSED_DARKEN, color.g * PRESSED_DARKEN, color.b * PRESSED_DARKEN, color.a};
    case WidgetState::Disabled:
        return {color.r * DISABLED_DARKEN, color.g * DISABLED_DARKEN, color.b * DISABLED_DARKEN,
                color.a * DISABLED_FADE};
    default:
        return color;
    }
}

void WidgetPainter::Paint(Vec2 screenSize, WidgetSurface& surface) {
    ui_ = world_.FindSystem<Ui>();
    // The comparison is negated so that a NaN size returns here as well.
    if (!ui_ || !(screenSize.x >= 1.0f && screenSize.y >= 1.0f)) {
        return;
    }
    surface_ = &surface;
    screen_ = screenSize;
    // The widgets the pointer is over and pressing, found the way the Ui system finds them.
    const Input& input = world_.System<Input>();
    hovered_ = Ui::HandlerOf(ui_->HitTest(input.PointerPosition()));
    pressed_.clear();
    // The left button must have gone down on the same widget that is under the pointer now.
    // Dragging off a button drops its pressed look, and dragging onto one from elsewhere does not
    // press it.
    if (input.GetPointerButton(PointerButton::Left) && hovered_ &&
        Ui::HandlerOf(ui_->HitTest(input.PointerDownPosition(PointerButton::Left))) == hovered_) {
        pressed_.push_back(hovered_);
    }
    // Touches are judged by where they are now, not where they began, and several can press
    // different widgets at once. A null entry matches no object in StateOf.
    for (const Touch& touch : input.Touches()) {
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
            pressed_.push_back(Ui::HandlerOf(ui_->HitTest(touch.position)));
        }
    }

    for (const Canvas* canvas : ui_->RootCanvases()) {
        PaintCanvas(*canvas);
    }
    surface_ = nullptr;
}

void WidgetPainter::PaintCanvas(const Canvas& canvas) {
    // Reset for each canvas, or a screen canvas would be shifted by the world-space one painted
    // before it.
    offset_ = Vec2(0.0f);
    if (canvas.worldSpace) {
        const Camera* camera = Camera::Main(world_);
        const auto point =
            camera ? camera->WorldToScreenPoint(canvas.GetTransform().Position(), screen_) : std::nullopt;
        // Without a camera the point is empty, so the test stops before reading the camera. Points
        // nearer than the near plane are skipped too.
        if (!point || point->depth < camera->nearClipPlane) {
            return;
        }
        const Renderer& renderer = world_.System<Renderer>();
        // A canvas in a different room from the camera is not drawn, even when its point projects
        // onto the screen.
        if (renderer.RoomOf(canvas.GetTransform().Position()) !=
            renderer.RoomOf(camera->GetTransform().Position())) {
            return;
        }
        offset_ = point->position;
    }
    const float scale = RectTransform::CanvasScale(screen_);
    // RootRect is in reference pixels and the scale turns it into screen pixels: at scale 2, a
    // root of 800 by 450 covers 1600 by 900. The offset is already in screen pixels, so it is
    // added after scaling.
    const UiRect root = canvas.RootRect(RectTransform::CanvasSize(screen_));
    Visit(canvas.GetGameObject(), {{root.min * scale + offset_, root.size * scale}, scale});
}

void WidgetPainter::Visit(GameObject& object, const Placed& parent) {
    if (!object.ActiveSelf() || CanvasGroup::Hides(object)) {
        return;
    }
    // An object without a RectTransform draws in its parent's rectangle and scale, and so does one
    // that carries a Canvas.
    Placed placed = parent;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (rt && !object.GetComponent<Canvas>()) {
        const UiRect rect = rt->ScreenRect(screen_);
        placed.rect = {rect.min + offset_, rect.size};
        // The widget's own size before scales tells how much its scales (and its parents') enlarge it.
        const Vec2 size = glm::abs(rt->Size(screen_));
        // A widget 30 high that covers 60 screen pixels has a scale of 2. Width is used only when
        // the height is zero, which avoids dividing by it; with both zero the parent's scale
        // stays.
        if (size.y > 0.0f) {
            placed.scale = rect.size.y / size.y;
        } else if (size.x > 0.0f) {
            placed.scale = rect.size.x / size.x;
        }
    }
    // Drawn before the clip is pushed and before the children, so a list's own ground is not
    // clipped and the children land on top of it.
    Draw(object, placed);
    const ScrollList* list = EnabledComponent<ScrollList>(object);
    if (list) {
        surface_->PushClip(placed.rect);
    }
    for (Transform* child : object.GetTransform().Children()) {
        Visit(child->GetGameObject(), placed);
    }
    // The same pointer decides the push and the pop, so the surface's clip stack stays balanced.
    if (list) {
        surface_->PopClip();
    }
}

// Disabled outranks pressed, and pressed outranks hovered. Objects are matched by address, so only
// the handler itself changes its look, not its children.
WidgetState WidgetPainter::StateOf(const GameObject& object, bool interactable) const {
    if (!interactable) {
        return WidgetState::Disabled;
    }
    if (std::find(pressed_.begin(), pressed_.end(), &object) != pressed_.end()) {
        return WidgetState::Pressed;
    }
    return hovered_ == &object ? WidgetState::Hovered : WidgetState::Normal;
}

void WidgetPainter::Draw(GameObject& object, const Placed& placed) {
    const Selectable* control = object.GetComponent<Selectable>();
    // An object without a control is Normal, so plain images are never tinted by the pointer.
    const WidgetState state = control ? StateOf(object, control->IsInteractable()) : WidgetState::Normal;
    const auto* slider = dynamic_cast<const Slider*>(control);
    Image* image = EnabledComponent<Image>(object);
    if (image) {
        // A slider's image is the ground it runs on; its handle shows the state.
        DrawImage(*image, placed.rect, slider ? WidgetState::Normal : state);
    }
    // Only a button gives up its own part when it has an image. A toggle or slider draws over the
    // image, and a field just leaves out its frame and ground.
    if (dynamic_cast<const Button*>(control) && !image) {
        DrawPlate(placed.rect, state);
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(control)) {
        DrawToggle(*toggle, placed.rect, state);
    } else if (slider) {
        DrawSlider(*slider, placed.rect, state);
    } else if (const auto* field = dynamic_cast<const InputField*>(control)) {
        DrawField(*field, placed, state, image != nullptr);
    }
    if (const Text* text = EnabledComponent<Text>(object)) {
        DrawLabel(*text, placed);
    }
}

// Chooses among three looks: a flat fill when no picture is set, the atlas picture when the name
// is found there, and otherwise a coloured tile derived from the name.
void WidgetPainter::DrawImage(Image& image, const UiRect& rect, WidgetState state) {
    const Color color = Tint(image.color, state);
    const FillMethod method = image.GetFillMethod();
    const float amount = image.FillAmount();
    if (color.a <= 0.0f) {
        return;
    }
    const Picture& picture = image.GetPicture();
    if (picture.IsNone()) {
        // A flat colour goes through the fan at any amount; the pictures below use it only when
        // partly filled.
        if (method == FillMethod::Radial360) {
            const std::vector<Vec2> fan = RadialFillFan(rect, amount);
            surface_->FillFan(fan, color);
        } else {
            surface_->FillRect(FillRect(rect, method, amount), color, 0.0f);
        }
        return;
    }
    // Records a size for the name only when the Ui has none, so an earlier one is not overwritten.
    if (!ui_->PictureSize(picture)) {
        ui_->SetPictureSize(picture.name, PictureTile::NATURAL_SIZE);
    }
    if (const std::optional<UiRect> uv = PictureAtlas::Shared().Find(picture.name)) {
        // A partly turned picture is replaced by a fan of plain colour, as the tile is further
        // down.
        if (method == FillMethod::Radial360 && amount < 1.0f) {
            surface_->FillFan(RadialFillFan(rect, amount), color);
            return;
        }
        // Drawn square, as the pictures are, in the middle of the image's rectangle.
        const float side = std::min(rect.size.x, rect.size.y);
        // In a rectangle of 200 by 100 the square is 100 wide and starts 50 pixels from the left.
        const UiRect square{rect.Center() - Vec2(side * 0.5f), Vec2(side)};
        // The unfilled part is cut off by the clip, so the picture keeps its size and place as the
        // amount changes.
        surface_->PushClip(FillRect(rect, method, amount));
        surface_->DrawPicture(square, *uv, color);
        surface_->PopClip();
        return;
    }
    const PictureTile tile = PictureTile::ForName(picture.name);
    // The ground takes the image's whole colour, while the glyph below takes only its alpha and
    // keeps its own hue.
    const Color ground = Multiply(tile.color, color);
    if (method == FillMethod::Radial360 && amount < 1.0f) {
        // A part-turned tile shows its colour only: half a glyph reads as a different one.
        const std::vector<Vec2> fan = RadialFillFan(rect, amount);
        surface_->FillFan(fan, ground);
        return;
    }
    const float side = std::min(rect.size.x, rect.size.y);
    // The rounding and glyph size come from the full rectangle, not the filled part, so they hold
    // steady as the fill moves. A side of 100 gives corners of 12 and a glyph of 45 pixels.
    surface_->PushClip(FillRect(rect, method, amount));
    surface_->FillRect(rect, ground, side * TILE_ROUNDING);
    if (!tile.glyph.empty()) {
        surface_->DrawText(
            {rect, {{tile.glyph, tile.glyphColor.WithAlpha(color.a), side * TILE_GLYPH_SIZE, true}}});
    }
    surface_->PopClip();
}

void WidgetPainter::DrawPlate(const UiRect& rect, WidgetState state) {
    surface_->FillRect(rect, Tint(PLATE_COLOR, state), std::min(rect.size.x, rect.size.y) * PLATE_ROUNDING);
}

void WidgetPainter::DrawToggle(const Toggle& toggle, const UiRect& rect, WidgetState state) {
    // A square box at the left, as tall as the toggle; its label is the designer's.
    const float side = std::min(rect.size.x, rect.size.y);
    const UiRect box{{rect.min.x, rect.Center().y - side * 0.5f}, Vec2(side)};
    surface_->FillRect(box, Tint(FRAME_COLOR, state), side * PLATE_ROUNDING);
    // The lighter box lies inside the darker one and leaves its rim showing as a frame: 3.2 pixels
    // wide on a box of 40.
    surface_->FillRect(Inset(box, side * FRAME_WIDTH), Tint(FIELD_COLOR, state), side * PLATE_ROUNDING);
    if (toggle.IsOn()) {
        // The mark's unit points are scaled to the box, so on a box of 40 the first lies at (8.8,
        // 20.8) from its corner and the stroke is 4.8 wide.
        Vec2 mark[std::size(CHECK_MARK)];
        std::transform(std::begin(CHECK_MARK), std::end(CHECK_MARK), mark,
                       [&](Vec2 p) { return box.min + p * side; });
        surface_->StrokeLine(mark, Tint(CHECK_COLOR, state), side * CHECK_THICKNESS);
    }
}

void WidgetPainter::DrawSlider(const Slider& slider, const UiRect& rect, WidgetState state) {
    // The handle's centre stands where a press would put the value: the value's share of the whole width.
    const float t = slider.NormalizedValue();
    // For a slider of 200 by 20 at a value of a quarter, the track is 6 high and starts 7 down,
    // the fill is 50 wide, and the handle spans x from 40 to 60. At either end, half of the handle
    // stands outside the rectangle.
    const float trackHeight = rect.size.y * TRACK_HEIGHT;
    const UiRect track{{rect.min.x, rect.Center().y - trackHeight * 0.5f}, {rect.size.x, trackHeight}};
    surface_->FillRect(track, TRACK_COLOR, trackHeight * 0.5f);
    const UiRect fill{track.min, {track.size.x * t, track.size.y}};
    surface_->FillRect(fill, Tint(ACCENT_COLOR, state), trackHeight * 0.5f);
    const float side = rect.size.y;
    const UiRect handle{{rect.min.x + rect.size.x * t - side * 0.5f, rect.min.y}, Vec2(side)};
    // Rounding by half the side makes the square a disc. Its rim and the track keep their colours
    // in every state; the fill and the handle's face carry the tint.
    surface_->FillRect(handle, FRAME_COLOR, side * 0.5f);
    surface_->FillRect(Inset(handle, side * FRAME_WIDTH), Tint(Color::White(), state), side * 0.5f);
}

void WidgetPainter::DrawField(const InputField& field, const Placed& placed, WidgetState state,
                              bool hasImage) {
    const UiRect& rect = placed.rect;
    if (!hasImage) {
        const float rounding = std::min(rect.size.x, rect.size.y) * PLATE_ROUNDING;
        surface_->FillRect(rect, Tint(FRAME_COLOR, state), rounding);
        surface_->FillRect(Inset(rect, rect.size.y * FRAME_WIDTH * 0.5f), Tint(FIELD_COLOR, state), rounding);
    }
    // The second limit keeps text inside a low field: one 40 pixels high gets at most 24, however
    // large the scale.
    const float pixelSize = std::min(Text::DEFAULT_FONT_SIZE * placed.scale, rect.size.y * FIELD_TEXT_HEIGHT);
    const float padding = rect.size.y * FIELD_PADDING;
    TextBlock block;
    // A field narrower than its two paddings gets a text width of zero instead of a negative one.
    block.rect = {{rect.min.x + padding, rect.min.y},
                  {std::max(rect.size.x - padding * 2.0f, 0.0f), rect.size.y}};
    block.runs = {{field.GetText(), FIELD_TEXT_COLOR, pixelSize, false}};
    block.flow = TextFlow::Field;
    // The caret shows only while editing. With a period of one second, it is visible at 3.3
    // seconds and hidden at 3.7.
    block.caret = field.IsEditing() && std::fmod(world_.GetTime().realtimeSinceStartup, CARET_BLINK_PERIOD) <
                                           CARET_BLINK_PERIOD * 0.5;
    surface_->PushClip(rect);
    surface_->DrawText(block);
    surface_->PopClip();
}

void WidgetPainter::DrawLabel(const Text& text, const Placed& placed) {
    // Written as a negated comparison so that a NaN font size is skipped along with zero and
    // negative ones.
    if (text.text.empty() || !(text.fontSize > 0.0f) || text.color.a <= 0.0f) {
        return;
    }
    surface_->DrawText(LabelBlock(text, placed.rect, placed.scale));
}

// The base run carries the style: a font size of 20 at 1.5 pixels per reference pixel is set at
// 30. Rich text is split into runs starting from that base, and plain text is the base run alone.
TextBlock WidgetPainter::LabelBlock(const Text& text, const UiRect& rect, float pixelsPerReferencePixel) {
    const TextRun base{text.text, text.color, text.fontSize * pixelsPerReferencePixel, false};
    TextBlock block;
    block.rect = rect;
    block.runs = dynamic_cast<const RichText*>(&text) ? RichTextRuns(text.text, base, pixelsPerReferencePixel)
                                                      : std::vector<TextRun>{base};
    return block;
}

} // namespace engine
