/*
 * Queues injected input events and turns them into per-frame state. The Inject methods check their
 * arguments and append to pending_; nothing the game reads changes until RunPhase gets the Input
 * phase. That phase first clears the one-frame state, then applies the queue in order, through
 * Apply for keys, pointer and text and through ApplyTouch for fingers. Key presses and typed text
 * are passed on to the on-screen keyboard along the way.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void Input::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) {
        return;
    }
    // Clearing has to come first: afterwards it would wipe the edges, deltas and text this frame's
    // events are about to set.
    BeginFrame();
    std::vector<Event> events;
    // Emptying pending_ before the loop lets a postponed touch be pushed back onto it without
    // disturbing the vector being walked.
    events.swap(pending_);
    std::vector<int> touchesChanged;
    for (Event& e : events) {
        // A finger that already changed this frame keeps its event for the next one. Began and
        // Ended injected together for finger 7 read as Began in this frame and Ended in the next,
        // and BeginFrame removes the touch in the frame after that.
        if (e.kind == EventKind::Touch && !ApplyTouch(e, touchesChanged)) {
            pending_.push_back(std::move(e));
        } else if (e.kind != EventKind::Touch) {
            Apply(e);
        }
    }
}

// Held keys, held buttons and the pointer position survive; only what describes a single frame is
// reset.
void Input::BeginFrame() {
    down_.reset();
    up_.reset();
    mouseDelta_ = Vec2(0.0f);
    for (ButtonState& b : buttons_) {
        b.down = false;
        b.up = false;
    }
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // A finger with no event this frame stays listed as resting, with no movement.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0.0f);
    }
    text_.clear();
}

void Input::Apply(const Event& e) {
    switch (e.kind) {
    case EventKind::KeyDown:
        ApplyKey(e.key, true);
        break;
    case EventKind::KeyUp:
        ApplyKey(e.key, false);
        break;
    case EventKind::Pointer:
        // Moves add up over the frame: from (10, 10) to (15, 10) and then to (15, 20) gives a
        // delta of (5, 10).
        mouseDelta_ += e.position - pointer_;
        pointer_ = e.position;
        break;
    case EventKind::MouseDelta:
        mouseDelta_ += e.position;
        break;
    case EventKind::ButtonDown: {
        ButtonState& b = buttons_[Index(e.button)];
        if (!b.held) {
            b.held = true;
            b.down = true;
            // Taken while events are applied in order, so a move injected before the press counts
            // and one injected after it does not.
            b.downAt = pointer_;
        }
        break;
    }
    case EventKind::ButtonUp: {
        ButtonState& b = buttons_[Index(e.button)];
        if (b.held) {
            b.held = false;
            b.up = true;
        }
        break;
    }
    case EventKind::Text:
        text_ += e.text;
        keyboard_.Type(e.text);
        break;
    case EventKind::Touch:
        break;
    }
}

void Input::ApplyKey(KeyCode key, bool down) {
    const size_t i = Index(key);
    if (down == held_[i]) {
        // A repeat of a held key, or a release nobody pressed (focus came back with the key up).
        return;
    }
    // Held state and edge change together, so a press and release within one frame leave held_
    // false but set both down_ and up_.
    held_[i] = down;
    (down ? down_ : up_)[i] = true;
    if (!down) {
        return;
    }
    // Reached only on a fresh press, so holding a key edits the on-screen keyboard once.
    if (key == KeyCode::Backspace) {
        keyboard_.Backspace();
    } else if (key == KeyCode::Return) {
        keyboard_.Submit();
    } else if (key == KeyCode::Escape) {
        keyboard_.Cancel();
    }
}

bool Input::ApplyTouch(const Event& e, std::vector<int>& changed) {
    // Later events of the same finger are turned away too, which keeps them in their original
    // order in the queue.
    if (std::find(changed.begin(), changed.end(), e.touchId) != changed.end()) {
        return false;
    }
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.touchId; });
    if (e.phase == TouchPhase::Began) {
        if (it != touches_.end()) {
            Log().debug("touch {} began again without ending; taken as a new touch", e.touchId);
            touches_.erase(it);
        }
        touches_.push_back({e.touchId, e.position, Vec2(0.0f), TouchPhase::Began});
    } else if (it == touches_.end()) {
        Log().debug("touch {} changed without having begun; ignored", e.touchId);
        // Reported as handled so that it is not queued again; the finger is not marked as changed,
        // so a Began later in the same frame still applies.
        return true;
    } else {
        it->delta = e.position - it->position;
        it->position = e.position;
        it->phase = e.phase;
    }
    changed.push_back(e.touchId);
    return true;
}

const Touch* Input::FindTouch(int id) const {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::SetScreenSize(Vec2 size) {
    // The finite test is needed because comparisons with NaN are false and would let it through.
    // An accepted size applies at once, without waiting for the input phase.
    if (!IsFinite(size) || size.x < 1.0f || size.y < 1.0f) {
        Log().warn("screen size {}x{} refused; it stays {}x{}", size.x, size.y, screenSize_.x, screenSize_.y);
        return;
    }
    screenSize_ = size;
}

void Input::InjectKeyDown(KeyCode key) {
    InjectKey(key, true);
}

void Input::InjectKeyUp(KeyCode key) {
    InjectKey(key, false);
}

void Input::InjectKey(KeyCode key, bool down) {
    // Apply indexes the key bitsets without a check, so bad codes must stop here. A negative code
    // becomes a huge size_t and is refused as well.
    if (Index(key) >= KEY_CODE_COUNT) {
        Log().warn("key code {} is not a known key; ignored", static_cast<int>(key));
        return;
    }
    Event e{down ? EventKind::KeyDown : EventKind::KeyUp};
    e.key = key;
    pending_.push_back(e);
}

void Input::InjectPointer(Vec2 position) {
    if (!IsFinite(position)) {
        Log().warn("pointer position is not a number; ignored");
        return;
    }
    Event e{EventKind::Pointer};
    e.position = position;
    pending_.push_back(e);
}

void Input::InjectMouseDelta(Vec2 delta) {
    if (!IsFinite(delta)) {
        Log().warn("mouse motion is not a number; ignored");
        return;
    }
    Event e{EventKind::MouseDelta};
    // The position field carries the relative motion for this kind of event.
    e.position = delta;
    pending_.push_back(e);
}

void Input::InjectPointerButton(PointerButton button, bool down) {
    if (Index(button) >= BUTTON_COUNT) {
        Log().warn("pointer button {} is not a known button; ignored", static_cast<int>(button));
        return;
    }
    Event e{down ? EventKind::ButtonDown : EventKind::ButtonUp};
    e.button = button;
    pending_.push_back(e);
}

void Input::InjectTouch(int id, Vec2 position, TouchPhase phase) {
    if (!IsFinite(position) || phase == TouchPhase::Stationary) {
        Log().warn("touch {} ignored: {}", id,
                   phase == TouchPhase::Stationary ? "a resting finger is not an event"
                                                   : "position is not a number");
        return;
    }
    Event e{EventKind::Touch};
    e.touchId = id;
    e.position = position;
    e.phase = phase;
    pending_.push_back(e);
}

void Input::InjectText(std::string_view utf8) {
    std::string clean = CleanText(utf8);
    if (clean.size() != utf8.size()) {
        Log().warn("typed text had {} byte(s) that are not printable UTF-8; they were left out",
                   utf8.size() - clean.size());
    }
    // Text with nothing printable left queues no event.
    if (clean.empty()) {
        return;
    }
    Event e{EventKind::Text};
    e.text = std::move(clean);
    pending_.push_back(std::move(e));
}

} // namespace engine
