#pragma once

#include "engine/core/Math.h"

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

private:
    void Handle(const SDL_Event& event);
    void Resized();
    Vec2 ToPixels(float x, float y) const { return Vec2(x, y) * pixelsPerUnit_; }

    Window& window_;
    World& world_;
    Input& input_;
    Vec2 drawableSize_{0.0f};
    Vec2 pixelsPerUnit_{1.0f};
};

} // namespace engine
