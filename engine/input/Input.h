#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "engine/input/OnScreenKeyboard.h"
#include "engine/input/Touch.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

namespace engine {

enum class PointerButton { Left, Right, Middle };

// Keys, the pointer, touches and typed text as the game reads them in one frame. The platform layer (or a
// test) injects events on the main thread whenever it has them; they take effect together in the next input
// phase, in the order they were injected, and what they changed reads the same for the rest of that frame.
//
// Positions are screen pixels with the origin at the top left and y growing downwards. While the on-screen
// keyboard is open, typed text, Backspace, Return (done) and Escape (cancel) also edit it.
class Input : public WorldSystem {
public:
    static constexpr Vec2 DEFAULT_SCREEN_SIZE{1920.0f, 1080.0f};

    explicit Input(World& /*world*/) {}

    void RunPhase(FramePhase phase) override;

    // Held now; went down this frame; went up this frame. A tap inside one frame reads as down and up.
    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    bool AnyKeyDown() const { return down_.any(); }

    Vec2 PointerPosition() const { return pointer_; }
    // Mouse movement this frame: pointer moves plus relative motion (a grabbed mouse).
    Vec2 MouseDelta() const { return mouseDelta_; }
    bool GetPointerButton(PointerButton button) const { return buttons_[Index(button)].held; }
    bool GetPointerButtonDown(PointerButton button) const { return buttons_[Index(button)].down; }
    bool GetPointerButtonUp(PointerButton button) const { return buttons_[Index(button)].up; }
    // Where the pointer was when the button last went down.
    Vec2 PointerDownPosition(PointerButton button) const { return buttons_[Index(button)].downAt; }

    // Fingers of this frame, in the order they touched; an ended one is listed in its last frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int id) const;

    // Text typed this frame, cleaned to printable UTF-8.
    const std::string& TextThisFrame() const { return text_; }

    OnScreenKeyboard& Keyboard() { return keyboard_; }
    const OnScreenKeyboard& Keyboard() const { return keyboard_; }

    Vec2 ScreenSize() const { return screenSize_; }
    // The window's size in pixels; a size without area is refused.
    void SetScreenSize(Vec2 size);

    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    void InjectPointer(Vec2 position);
    void InjectMouseDelta(Vec2 delta);
    void InjectPointerButton(PointerButton button, bool down);
    // Began, Moved, Ended or Canceled; one change per finger per frame, later ones wait for the next frame.
    void InjectTouch(int id, Vec2 position, TouchPhase phase);
    void InjectText(std::string_view utf8);

private:
    enum class EventKind { KeyDown, KeyUp, Pointer, MouseDelta, ButtonDown, ButtonUp, Touch, Text };
    struct Event {
        explicit Event(EventKind k) : kind(k) {}
        EventKind kind;
        KeyCode key = KeyCode::A;
        PointerButton button = PointerButton::Left;
        Vec2 position{0.0f};
        int touchId = 0;
        TouchPhase phase = TouchPhase::Began;
        std::string text;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        Vec2 downAt{0.0f};
    };

    static constexpr size_t BUTTON_COUNT = 3;

    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static size_t Index(PointerButton button) { return static_cast<size_t>(button); }
    void BeginFrame();
    void Apply(const Event& e);
    void InjectKey(KeyCode key, bool down);
    void ApplyKey(KeyCode key, bool down);
    // False when the finger already changed this frame, so the event must wait.
    bool ApplyTouch(const Event& e, std::vector<int>& changed);

    std::bitset<KEY_CODE_COUNT> held_;
    std::bitset<KEY_CODE_COUNT> down_;
    std::bitset<KEY_CODE_COUNT> up_;
    Vec2 pointer_{0.0f};
    Vec2 mouseDelta_{0.0f};
    std::array<ButtonState, BUTTON_COUNT> buttons_{};
    std::vector<Touch> touches_;
    std::string text_;
    std::vector<Event> pending_;
    OnScreenKeyboard keyboard_;
    Vec2 screenSize_ = DEFAULT_SCREEN_SIZE;
};

} // namespace engine
