#pragma once

#include "engine/core/Math.h"

#include <functional>

union SDL_Event;

namespace engine {

class Input;
class World;
class Window;

// Takes the window's events, once a frame before the World steps. Closing the window asks the application
// to quit; focus changes reach every component's focus moment; size changes go to the renderer and the
// input; keys, the mouse, fingers and typed text go into engine::Input, positioned in drawable pixels.
class EventPump {
public:
    EventPump(Window& window, World& world);

    void Poll();
    // Sees every event first; one it returns true for goes no further (window events always do). Tools drawn
    // over the game (the scene editor) take their mouse and keys this way, and may hold a quit back.
    using Filter = std::function<bool(const SDL_Event&)>;
    void SetFilter(Filter filter) { filter_ = std::move(filter); }

private:
    void Handle(const SDL_Event& event);
    void Resized();
    Vec2 ToPixels(float x, float y) const { return Vec2(x, y) * pixelsPerUnit_; }

    Window& window_;
    World& world_;
    Input& input_;
    Vec2 drawableSize_{0.0f};
    Vec2 pixelsPerUnit_{1.0f};
    Filter filter_;
};

} // namespace engine
