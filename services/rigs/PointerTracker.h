#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

#include <optional>

namespace engine {
class Input;
}

// Follows the one pointer (the mouse or a finger) that pressed a widget, from the press until it lets go.
// A touch area only says that it was pressed; this finds out by which pointer, so that a stick follows its
// own finger while another finger drags the look area.
class PointerTracker {
public:
    // Takes a pointer that went down this frame, preferring one inside the widget's screen rectangle. False
    // when no pointer went down this frame (a press raised by a script) or one is already followed.
    bool Begin(const engine::Input& input, const engine::UiRect& screenRect);
    void Release() { pointer_.reset(); }
    // Following a pointer that is still down.
    bool Held(const engine::Input& input) const;
    // Screen pixels; nothing unless held.
    std::optional<engine::Vec2> Position(const engine::Input& input) const;
    // Screen pixels moved this frame; zero unless held, and zero in the frame of the press (the mouse's jump
    // to the widget is not a drag).
    engine::Vec2 Delta(const engine::Input& input) const;

private:
    // Ui::MOUSE_POINTER for the mouse, else the finger's id.
    std::optional<int> pointer_;
};
