/*
 * Turns mouse and touch input into presses on widgets. Each frame's input phase sends every
 * pointer through RoutePointer, which begins, moves and ends an entry in presses_. The beginning
 * fixes the handler and scroll list by a hit test, and later steps use those instead of searching
 * again, except that a click needs the release to hit the same handler. Handlers can destroy
 * objects, so the code fetches targets again through Ref after calling them.
 */
#include "engine/ui/Ui.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchArea.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// A graphic with raycastTarget off does not end the search: a button on the same object still
// catches the pointer.
bool CatchesPointer(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (const auto* g = dynamic_cast<const Graphic*>(c.get())) {
            if (g->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const TouchArea*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Asks for enabled, not interactable: a button with interactable off still takes the press, which
// Press then refuses, instead of leaving it to an ancestor.
bool HandlesPresses(const GameObject& o) {
    const auto* s = o.GetComponent<Selectable>();
    const auto* area = o.GetComponent<TouchArea>();
    return (s && s->Enabled()) || (area && area->Enabled());
}

bool IsRootCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

} // namespace

// Made through World::System, which needs Input to exist first so that its phase runs before this one.
Ui::Ui(World& world) : world_(world), input_(world.System<Input>()) {}

Vec2 Ui::ScreenSize() const {
    return input_.ScreenSize();
}

void Ui::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) {
        return;
    }
    const bool mouseHeld = input_.GetPointerButton(PointerButton::Left);
    // Ended means not held, so a click that goes down and up within one frame both begins and ends
    // here. The down position is passed separately because the mouse may have moved since.
    RoutePointer(MOUSE_POINTER, input_.GetPointerButtonDown(PointerButton::Left),
                 input_.PointerDownPosition(PointerButton::Left), input_.PointerPosition(), !mouseHeld,
                 false);
    for (const Touch& t : input_.Touches()) {
        RoutePointer(t.id, t.phase == TouchPhase::Began, t.position, t.position,
                     t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled,
                     t.phase == TouchPhase::Canceled);
    }
}

void Ui::RoutePointer(int pointer, bool began, Vec2 downAt, Vec2 at, bool ended, bool canceled) {
    if (began) {
        // A press whose release was never seen (focus lost mid-press) is dropped without a click.
        presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                      [pointer](const PointerPress& p) { return p.pointer == pointer; }),
                       presses_.end());
        BeginPress(pointer, downAt);
    }
    // Looked up after BeginPress, which adds to presses_ and can move its elements.
    PointerPress* press = FindPress(pointer);
    if (!press) {
        return;
    }
    MovePress(*press, at);
    if (ended) {
        EndPress(pointer, at, canceled);
    }
}

void Ui::BeginPress(int pointer, Vec2 at) {
    GameObject* hit = HitTest(at);
    GameObject* handler = HandlerOf(hit);
    PointerPress press;
    press.pointer = pointer;
    press.handler = handler;
    // Searched from the object hit, not from its handler, so a plain label inside a list can still
    // start a scroll.
    press.list = hit ? hit->GetComponentInParent<ScrollList>() : nullptr;
    press.start = at;
    press.last = at;
    presses_.push_back(press);
    // Pressing empty space or something that cannot be selected clears the selection.
    if (!handler || !handler->GetComponent<Selectable>()) {
        SetSelected(nullptr);
    }
    if (!handler) {
        return;
    }
    const Ref<GameObject> target = handler;
    if (auto* area = handler->GetComponent<TouchArea>(); area && area->IsActiveAndEnabled()) {
        area->PointerDown();
    }
    // The touch area's handlers may have taken the widget away.
    if (GameObject* still = target.Get()) {
        if (auto* slider = still->GetComponent<Slider>(); slider && slider->IsInteractable()) {
            slider->Select();
            DragSlider(*slider, at);
        }
    }
}

void Ui::MovePress(PointerPress& press, Vec2 at) {
    GameObject* handler = press.handler.Get();
    // An interactable slider takes the movement, so dragging it does not scroll the list around
    // it.
    Slider* slider = handler ? handler->GetComponent<Slider>() : nullptr;
    if (slider && slider->IsInteractable()) {
        DragSlider(*slider, at);
    } else if (ScrollList* list = press.list.Get(); list && list->IsActiveAndEnabled()) {
        // Measured from the start of the press, and once set it stays set, so moving back does not
        // turn a drag into a click again.
        if (!press.dragging && glm::length(at - press.start) > DRAG_THRESHOLD) {
            press.dragging = true;
        }
        if (press.dragging) {
            // Screen pixels become reference pixels: on a screen 540 high the scale is 0.5, so 30
            // pixels scroll by 60.
            const Vec2 moved = (at - press.last) / RectTransform::CanvasScale(ScreenSize());
            // Content follows the finger: dragging up shows what lies further down.
            list->ScrollBy(list->direction == LayoutDirection::Vertical ? -moved.y : -moved.x);
        }
    }
    // Updated even below the threshold, so the list does not jump by the distance already covered
    // when dragging starts.
    press.last = at;
}

void Ui::EndPress(int pointer, Vec2 at, bool canceled) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [pointer](const PointerPress& p) { return p.pointer == pointer; });
    if (it == presses_.end()) {
        return;
    }
    // Copied and removed before any handler runs, so the press is over whatever the handlers do.
    const PointerPress press = *it;
    presses_.erase(it);
    GameObject* handler = press.handler.Get();
    if (!handler) {
        return;
    }
    const Ref<GameObject> target = handler;
    // The release is reported even after a drag or a cancel; only the click below is held back.
    if (auto* area = handler->GetComponent<TouchArea>(); area && area->IsActiveAndEnabled()) {
        area->PointerUp();
    }
    handler = target.Get();
    if (canceled || press.dragging || !handler) {
        return;
    }
    Selectable* widget = handler->GetComponent<Selectable>();
    // Sliders are left out because they already acted during the press. Hit and release may be on
    // different children, as long as both lead to the same handler.
    if (widget && !dynamic_cast<Slider*>(widget) && HandlerOf(HitTest(at)) == handler) {
        widget->Press();
    }
}

// The pointer is good only until presses_ next changes.
Ui::PointerPress* Ui::FindPress(int pointer) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [pointer](const PointerPress& p) { return p.pointer == pointer; });
    return it == presses_.end() ? nullptr : &*it;
}

void Ui::DragSlider(Slider& slider, Vec2 at) const {
    const RectTransform* rt = slider.GetGameObject().GetComponent<RectTransform>();
    if (!rt) {
        return;
    }
    const UiRect r = rt->ScreenRect(ScreenSize());
    if (r.size.x <= 0.0f) {
        return;
    }
    // With the left edge at 200 and a width of 400, x = 300 gives 0.25; positions past either edge
    // stop at 0 or 1.
    slider.SetNormalizedValue(std::clamp((at.x - r.min.x) / r.size.x, 0.0f, 1.0f));
}

std::vector<Canvas*> Ui::RootCanvases() const {
    // Where each stands in the scene: its sibling index at every level from its root down.
    std::vector<std::pair<Canvas*, std::vector<int>>> placed;
    for (Canvas* c : canvases_.Items()) {
        if (IsRootCanvas(*c)) {
            std::vector<int> path;
            for (const Transform* t = &c->GetTransform(); t; t = t->Parent()) {
                path.push_back(t->GetSiblingIndex());
            }
            std::reverse(path.begin(), path.end());
            placed.emplace_back(c, std::move(path));
        }
    }
    // Lower sortOrder comes first. Ties compare the paths level by level, so {0, 2} comes before
    // {1}, matching scene order.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first->sortOrder != b.first->sortOrder ? a.first->sortOrder < b.first->sortOrder
                                                        : a.second < b.second;
    });
    std::vector<Canvas*> canvases;
    for (const auto& [canvas, path] : placed) {
        canvases.push_back(canvas);
    }
    return canvases;
}

std::vector<Canvas*> Ui::ScreenCanvases() const {
    std::vector<Canvas*> canvases = RootCanvases();
    std::erase_if(canvases, [](const Canvas* c) { return c->worldSpace; });
    return canvases;
}

GameObject* Ui::HitTest(Vec2 screenPoint) const {
    const std::vector<Canvas*> canvases = ScreenCanvases();
    const Vec2 screen = ScreenSize();
    GameObject* top = nullptr;
    // Depth first in drawing order, so the last widget hit is the top-most; scroll lists clip what is below.
    std::function<void(GameObject&, std::optional<UiRect>)> visit = [&](GameObject& o,
                                                                        std::optional<UiRect> clip) {
        // Returning here skips the whole subtree, not just this object.
        if (!o.ActiveSelf() || CanvasGroup::Hides(o)) {
            return;
        }
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            const UiRect rect = rt->ScreenRect(screen);
            if (CatchesPointer(o) && rect.Contains(screenPoint) && (!clip || clip->Contains(screenPoint))) {
                top = &o;
            }
            if (const ScrollList* list = o.GetComponent<ScrollList>(); list && list->Enabled()) {
                // Narrowed after the list's own test, so it limits only the children. clip is
                // passed by value, so siblings keep theirs, and nested lists intersect.
                clip = clip ? clip->Intersect(rect) : rect;
            }
        }
        for (Transform* child : o.GetTransform().Children()) {
            visit(child->GetGameObject(), clip);
        }
    };
    for (Canvas* c : canvases) {
        visit(c->GetGameObject(), std::nullopt);
    }
    return top;
}

// Climbs from the widget to the nearest object that takes presses. A canvas is itself asked first,
// then ends the climb.
GameObject* Ui::HandlerOf(GameObject* widget) {
    for (GameObject* o = widget; o;
         o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr) {
        if (HandlesPresses(*o)) {
            return o;
        }
        if (o->GetComponent<Canvas>()) {
            return nullptr;
        }
    }
    return nullptr;
}

void Ui::SetPictureSize(const std::string& name, Vec2 size) {
    // NaN would pass the comparisons with zero, so isfinite is asked as well; zero sizes are
    // accepted.
    if (name.empty() || !std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f || size.y < 0.0f) {
        Log().warn("picture size {}x{} for '{}' refused", size.x, size.y, name);
        return;
    }
    pictureSizes_[name] = size;
}

std::optional<Vec2> Ui::PictureSize(const Picture& picture) const {
    auto it = pictureSizes_.find(picture.name);
    // A name with no size set gives nullopt, which differs from a stored size of zero.
    return it == pictureSizes_.end() ? std::nullopt : std::optional<Vec2>(it->second);
}

} // namespace engine
