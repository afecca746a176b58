/*
 * Remembers which pointer pressed a widget and reports its movement until it lifts. Begin picks an
 * id from this frame's presses; Held, Position and Delta look that id up afresh in the input they
 * are given, so no position is stored here. The queries never clear the id: a lifted pointer
 * simply stops counting as held until Release or the next Begin drops it.
 */
#include "services/rigs/PointerTracker.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

#include <vector>

using engine::Input;
using engine::PointerButton;
using engine::Touch;
using engine::TouchPhase;
using engine::Ui;
using engine::Vec2;

namespace {

bool Ongoing(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

} // namespace

bool PointerTracker::Begin(const Input& input, const engine::UiRect& screenRect) {
    // A second finger landing on the widget does not take over from one still down. An id whose
    // pointer has lifted fails Held and is dropped below.
    if (pointer_ && Held(input)) {
        return false;
    }
    pointer_.reset();
    // Every pointer that went down this frame, the mouse first, as the widget system routes them.
    std::vector<std::pair<int, Vec2>> pressed;
    if (input.GetPointerButtonDown(PointerButton::Left)) {
        pressed.emplace_back(Ui::MOUSE_POINTER, input.PointerDownPosition(PointerButton::Left));
    }
    for (const Touch& t : input.Touches()) {
        if (t.phase == TouchPhase::Began) {
            pressed.emplace_back(t.id, t.position);
        }
    }
    for (const auto& [id, at] : pressed) {
        if (screenRect.Contains(at)) {
            pointer_ = id;
            return true;
        }
    }
    // A press on a child reaching outside the widget still belongs to it.
    if (!pressed.empty()) {
        pointer_ = pressed.front().first;
    }
    return pointer_.has_value();
}

bool PointerTracker::Held(const Input& input) const {
    if (!pointer_) {
        return false;
    }
    if (*pointer_ == Ui::MOUSE_POINTER) {
        return input.GetPointerButton(PointerButton::Left);
    }
    const Touch* touch = input.FindTouch(*pointer_);
    return touch && Ongoing(*touch);
}

std::optional<Vec2> PointerTracker::Position(const Input& input) const {
    if (!Held(input)) {
        return std::nullopt;
    }
    if (*pointer_ == Ui::MOUSE_POINTER) {
        return input.PointerPosition();
    }
    // Held has just found this touch, so the lookup does not give null.
    return input.FindTouch(*pointer_)->position;
}

Vec2 PointerTracker::Delta(const Input& input) const {
    if (!Held(input)) {
        return Vec2(0.0f);
    }
    if (*pointer_ == Ui::MOUSE_POINTER) {
        // On the press frame the mouse delta still holds the travel towards the widget.
        return input.GetPointerButtonDown(PointerButton::Left) ? Vec2(0.0f) : input.MouseDelta();
    }
    return input.FindTouch(*pointer_)->delta;
}
