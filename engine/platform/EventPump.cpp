/*
 * Drains SDL's event queue and turns each event into calls on the input, the world, the renderer
 * or the application. An event passes the optional filter first and is then dispatched by type.
 * Mouse positions arrive in window units and fingers as fractions, so both are scaled to drawable
 * pixels with sizes that are refreshed on each size change.
 */
#include "engine/platform/EventPump.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeys.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <optional>

namespace engine {

namespace {

std::optional<PointerButton> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
        return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    default:
        return std::nullopt;
    }
}

// Called for the three finger events only, so the default stands for motion.
TouchPhase PhaseOf(Uint32 type) {
    switch (type) {
    case SDL_FINGERDOWN:
        return TouchPhase::Began;
    case SDL_FINGERUP:
        return TouchPhase::Ended;
    default:
        return TouchPhase::Moved;
    }
}

} // namespace

EventPump::EventPump(Window& window, World& world)
    : window_(window), world_(world), input_(world.System<Input>()) {
    // Gives the renderer and the input their size, and mouse positions their scale, before the
    // first event arrives.
    Resized();
}

void EventPump::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Window events always reach the game: its size and focus are everyone's.
        if (filter_ && filter_(event) && event.type != SDL_WINDOWEVENT) {
            continue;
        }
        Handle(event);
    }
}

void EventPump::Resized() {
    drawableSize_ = window_.DrawableSize();
    const Vec2 units = window_.Size();
    // A 1280 by 720 window with a 2560 by 1440 drawable gives 2 pixels per unit. A window without
    // area gives 1, which avoids dividing by zero.
    pixelsPerUnit_ = units.x > 0.0f && units.y > 0.0f ? drawableSize_ / units : Vec2(1.0f);
    // A minimised window has no area; both keep their last size then.
    if (drawableSize_.x >= 1.0f && drawableSize_.y >= 1.0f) {
        world_.System<Renderer>().SetDrawableSize(drawableSize_);
        input_.SetScreenSize(drawableSize_);
    }
}

void EventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        world_.GetApplication().Quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            world_.SetFocus(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            world_.SetFocus(false);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user, so
            // this one case covers both.
            Resized();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys repeat as more key-downs; the game counts one press.
        if (const auto key = KeyFromScancode(event.key.keysym.scancode); key && !event.key.repeat) {
            event.type == SDL_KEYDOWN ? input_.InjectKeyDown(*key) : input_.InjectKeyUp(*key);
        }
        break;
    case SDL_TEXTINPUT:
        input_.InjectText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        // Fingers arrive as touches; SDL's mouse copies of them would press everything twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        // In relative mode the cursor is held in place and only its movement means anything, so
        // the delta is passed on instead of a position.
        if (SDL_GetRelativeMouseMode()) {
            input_.InjectMouseDelta(
                ToPixels(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
        } else {
            input_.InjectPointer(
                ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const auto button = ButtonOf(event.button.button);
            button && event.button.which != SDL_TOUCH_MOUSEID) {
            // The position goes in before the button, so a press or release counts where it
            // happened even if no motion event came first.
            input_.InjectPointer(
                ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            input_.InjectPointerButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Finger positions are fractions of the window.
        input_.InjectTouch(static_cast<int>(event.tfinger.fingerId),
                           Vec2(event.tfinger.x, event.tfinger.y) * drawableSize_, PhaseOf(event.type));
        break;
    default:
        break;
    }
}

} // namespace engine
