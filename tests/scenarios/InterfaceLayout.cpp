/*
 * Flattens the world's screen canvases into a list of widgets with screen rectangles, then
 * compares those rectangles with one another, with the screen and with the text laid out in them.
 * The list keeps the drawing order, and later steps lean on it: a widget can hide another only
 * from a later place in the list. LayoutProblems first takes the widgets one by one and keeps the
 * controls that are not hidden, then finds the cards holding them, then compares controls and
 * cards in pairs. Labels of the world come last, taken from a frame the renderer builds.
 */
#include "tests/scenarios/InterfaceLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLabelText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Typesetter.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace {

using engine::GameObject;
using engine::UiRect;
using engine::Vec2;

// Screen pixels a rectangle may reach past another before it counts: rounding, not design.
constexpr float SLACK = 1.0f;
// A panel this opaque hides what lies under it.
constexpr float OPAQUE = 0.98f;
// A shade over the whole screen (behind a panel, or the night) hides the game's controls from this much:
// they show dimmed and out of reach, not as buttons to press.
constexpr float SHADE = 0.5f;

struct Widget {
    // Borrowed from the world, so a collected list must not outlive the objects it was made from.
    GameObject* object = nullptr;
    // The part that shows: its rectangle inside the scroll lists that hold it.
    UiRect rect;
    // Screen pixels per reference pixel.
    float scale = 1.0f;
    bool control = false;
    // A drawn image that is no part of a control: a panel, a bar, a notice, an icon.
    bool cover = false;
    // The colour alpha of the widget's own image, 0 without one. It is compared with OPAQUE or
    // SHADE when the widget is a cover.
    float alpha = 0.0f;
    bool drawn = false;
};

// Treats a missing component and a disabled one alike: both give null, so callers need one test.
template <class T> T* Enabled(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

bool IsControl(const GameObject& object) {
    if (Enabled<engine::Selectable>(object)) {
        return true;
    }
    // A touch area is a control the player can see only where it is drawn (a stick, a pedal); the look
    // area behind everything is not.
    const auto* image = Enabled<engine::Image>(object);
    return Enabled<engine::TouchArea>(object) && image && image->color.a > 0.0f;
}

// The walk starts at the object itself, so a control counts as inside a control and its own image
// never becomes a cover.
bool InsideControl(const GameObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (IsControl(t->GetGameObject())) {
            return true;
        }
    }
    return false;
}

// The walk starts at the parent, so an object is not its own ancestor.
bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (&t->GetGameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// Both sides must exceed SLACK, so an empty rectangle, a shared edge or an overlap one pixel wide
// counts as nothing.
bool HasArea(const UiRect& r) {
    return r.size.x > SLACK && r.size.y > SLACK;
}

// Each edge has its own SLACK: an outer span of 0 to 100 still covers an inner one of -1 to 101.
bool Covers(const UiRect& outer, const UiRect& inner) {
    return outer.min.x <= inner.min.x + SLACK && outer.min.y <= inner.min.y + SLACK &&
           outer.Max().x + SLACK >= inner.Max().x && outer.Max().y + SLACK >= inner.Max().y;
}

std::string Describe(const UiRect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << " " << r.size.x << "x" << r.size.y << ")";
    return out.str();
}

// Every active widget of the screen canvases, in the order they are drawn (later ones on top).
class Collector {
public:
    explicit Collector(Vec2 screen) : screen_(screen) {}

    // Depth first, a parent before its children, which is what puts the list in drawing order. The
    // scale and clip are passed by value, so what a branch changes reaches its descendants but not
    // its siblings.
    void Visit(GameObject& object, float scale, std::optional<UiRect> clip) {
        // Returning here drops the whole subtree, so children of a hidden object are never judged.
        if (!object.ActiveSelf() || engine::CanvasGroup::Hides(object)) {
            return;
        }
        const auto* rt = object.GetComponent<engine::RectTransform>();
        // The canvas object adds no widget of its own, and neither does an object without a
        // RectTransform, but the children of both are still visited.
        if (rt && !object.GetComponent<engine::Canvas>()) {
            const UiRect rect = rt->ScreenRect(screen_);
            const Vec2 size = glm::abs(rt->Size(screen_));
            // The scale is the drawn height over the reference height: 100 units drawn 50 pixels
            // high give 0.5. A flat widget uses its width instead, and one with no size keeps its
            // parent's scale, which avoids a division by zero.
            if (size.y > 0.0f) {
                scale = rect.size.y / size.y;
            } else if (size.x > 0.0f) {
                scale = rect.size.x / size.x;
            }
            Widget w;
            w.object = &object;
            w.rect = clip ? rect.Intersect(*clip) : rect;
            w.scale = scale;
            w.control = IsControl(object);
            const auto* image = Enabled<engine::Image>(object);
            const auto* text = Enabled<engine::Text>(object);
            // A selectable counts as drawn even without an image or text, so its place is still
            // checked.
            w.drawn = (image && image->color.a > 0.0f) || (text && !text->text.empty()) ||
                      Enabled<engine::Selectable>(object);
            w.cover = image && image->color.a > 0.0f && !InsideControl(object);
            w.alpha = image ? image->color.a : 0.0f;
            widgets.push_back(w);
            // Set after the list's own widget is stored, so the list is cut by the lists around it
            // and its children by the list as well. Nested lists narrow the clip step by step.
            if (Enabled<engine::ScrollList>(object)) {
                clip = clip ? clip->Intersect(rect) : rect;
            }
        }
        for (engine::Transform* child : object.GetTransform().Children()) {
            Visit(child->GetGameObject(), scale, clip);
        }
    }

    std::vector<Widget> widgets;

private:
    Vec2 screen_;
};

// Canvases are appended in the order ScreenCanvases gives them, and the hiding checks take a later
// canvas to lie on top. Each starts at the canvas scale with no clip.
std::vector<Widget> Collect(engine::World& world, Vec2 screen) {
    Collector collector(screen);
    for (engine::Canvas* canvas : world.System<engine::Ui>().ScreenCanvases()) {
        collector.Visit(canvas->GetGameObject(), engine::RectTransform::CanvasScale(screen), std::nullopt);
    }
    // A member is not moved by a plain return, so without std::move the whole list would be
    // copied.
    return std::move(collector.widgets);
}

} // namespace

std::vector<std::string> WorldLabelProblems(engine::World& world, Vec2 screenSize,
                                            const std::vector<engine::ScreenLabel>& labels) {
    std::vector<std::string> problems;
    const std::vector<Widget> widgets = Collect(world, screenSize);
    const UiRect screen{Vec2(0.0f), screenSize};
    for (const engine::ScreenLabel& label : labels) {
        const UiRect bounds = engine::ScreenLabelBounds(label);
        // Finds the first match in drawing order, so a label gives at most one problem, naming the
        // lowest widget over it. A widget covering the whole screen is passed over, or a shade
        // would report every label.
        const auto under = std::find_if(widgets.begin(), widgets.end(), [&](const Widget& w) {
            return w.drawn && HasArea(w.rect) && !Covers(w.rect, screen) && HasArea(w.rect.Intersect(bounds));
        });
        if (under != widgets.end()) {
            problems.push_back("world label \"" + label.text + "\" " + Describe(bounds) + " lies under " +
                               under->object->Path() + " " + Describe(under->rect));
        }
    }
    return problems;
}

std::vector<std::string> LayoutProblems(engine::World& world, Vec2 screenSize) {
    std::vector<std::string> problems;
    const std::vector<Widget> widgets = Collect(world, screenSize);
    const UiRect screen{Vec2(0.0f), screenSize};
    engine::Typesetter& typesetter = engine::Typesetter::Shared();
    // Lays text out with the same typesetter widths that measure the pieces below, so wrapping and
    // checking agree.
    const engine::TextLayout layout(
        [&typesetter](std::string_view s, float size) { return typesetter.Width(s, size); });

    // Points into widgets, as cards does below, so that list must not change from here on.
    std::vector<const Widget*> controls;
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& w = widgets[i];
        if (!w.drawn || !HasArea(w.rect)) {
            continue;
        }
        if (!Covers(screen, w.rect)) {
            problems.push_back(w.object->Path() + " " + Describe(w.rect) + " is partly off the screen");
        }
        if (const auto* text = Enabled<engine::Text>(*w.object);
            text && !text->text.empty() && text->fontSize > 0.0f && text->color.a > 0.0f) {
            // Takes the full box, not w.rect: a caption cut by a scroll list has not run out of
            // its own box.
            const UiRect box = w.object->GetComponent<engine::RectTransform>()->ScreenRect(screenSize);
            const engine::TextBlock block = engine::WidgetPainter::LabelBlock(*text, box, w.scale);
            for (const engine::PlacedText& piece : layout.Lay(block).pieces) {
                const UiRect at{piece.position,
                                {typesetter.Width(piece.text, piece.pixelSize), piece.pixelSize}};
                if (!Covers(box, at)) {
                    problems.push_back(w.object->Path() + ": \"" + piece.text + "\" " + Describe(at) +
                                       " runs out of its box " + Describe(box));
                    // One piece is enough to report the text; the rest would repeat the same
                    // fault.
                    break;
                }
            }
        }
        if (!w.control) {
            continue;
        }
        // Hidden, partly hidden or showing through: the covers drawn after it decide.
        bool hidden = false;
        // Starts after the control, since what was drawn earlier lies beneath it. The search ends
        // at the first cover that hides it whole, but goes on past partial ones, so several of
        // those can be reported.
        for (size_t j = i + 1; j < widgets.size() && !hidden; ++j) {
            const Widget& c = widgets[j];
            if (!c.cover || IsAncestor(*w.object, *c.object) || !HasArea(c.rect.Intersect(w.rect))) {
                continue;
            }
            if (!Covers(c.rect, w.rect)) {
                problems.push_back(w.object->Path() + " " + Describe(w.rect) + " is partly under " +
                                   c.object->Path() + " " + Describe(c.rect));
            } else {
                hidden = true;
                // A shade of 0.6 over the whole screen passes against 0.5, while a panel of 0.9
                // over part of it fails against 0.98. The control counts as hidden either way, so
                // one showing through is not reported again for overlaps.
                const float enough = Covers(c.rect, screen) ? SHADE : OPAQUE;
                if (c.alpha < enough) {
                    problems.push_back(w.object->Path() + " shows through " + c.object->Path());
                }
            }
        }
        // A control that is partly covered stays in the list and takes part in the checks below.
        if (!hidden) {
            controls.push_back(&w);
        }
    }
    // Cards (panels, hints) that hold a visible control: one laid partly over another hides part of it.
    std::vector<const Widget*> cards;
    for (const Widget* control : controls) {
        // Climbs to the nearest ancestor that is a cover and stops there, so a panel around that
        // card is not added on this control's account. Several controls on one card add it once.
        for (const engine::Transform* t = control->object->GetTransform().Parent(); t; t = t->Parent()) {
            const auto card = std::find_if(widgets.begin(), widgets.end(), [t](const Widget& w) {
                return w.object == &t->GetGameObject() && w.cover;
            });
            if (card != widgets.end()) {
                if (std::find(cards.begin(), cards.end(), &*card) == cards.end()) {
                    cards.push_back(&*card);
                }
                break;
            }
        }
    }
    // A control drawn over a card it is no part of hides some of the card (a shade over the whole screen is
    // no card of its own).
    for (const Widget* control : controls) {
        for (const Widget* card : cards) {
            // Both pointers lead into the same vector, so comparing addresses compares drawing
            // order: the card must come before the control to be hidden by it.
            if (card < control && !IsAncestor(*card->object, *control->object) &&
                !Covers(card->rect, screen) && HasArea(card->rect.Intersect(control->rect))) {
                problems.push_back(control->object->Path() + " " + Describe(control->rect) + " lies over " +
                                   card->object->Path() + " " + Describe(card->rect));
            }
        }
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        for (size_t j = i + 1; j < cards.size(); ++j) {
            const Widget& a = *cards[i];
            const Widget& b = *cards[j];
            // A card wholly inside another is taken as nested or stacked on purpose; an overlap
            // where neither covers the other is reported.
            if (HasArea(a.rect.Intersect(b.rect)) && !Covers(a.rect, b.rect) && !Covers(b.rect, a.rect)) {
                problems.push_back(a.object->Path() + " " + Describe(a.rect) + " and " + b.object->Path() +
                                   " " + Describe(b.rect) + " lie partly over each other");
            }
        }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Widget& a = *controls[i];
            const Widget& b = *controls[j];
            // A control nested in another shares its area by design, so such pairs are skipped.
            if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) {
                continue;
            }
            if (HasArea(a.rect.Intersect(b.rect))) {
                problems.push_back(a.object->Path() + " " + Describe(a.rect) + " overlaps " +
                                   b.object->Path() + " " + Describe(b.rect));
            }
        }
    }
    // A world without a renderer skips the label check. The frame is built at the same screen
    // size, so labels and widgets share one set of pixel coordinates.
    if (const auto* renderer = world.FindSystem<engine::Renderer>()) {
        engine::RenderFrame frame;
        renderer->BuildFrame(screenSize, frame);
        for (std::string& problem : WorldLabelProblems(world, screenSize, frame.labels)) {
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}
