#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Showroom";
    int width = 1280;
    int height = 720;
    // Borderless over the whole desktop.
    bool fullscreen = false;
    bool vsync = true;
};

// The desktop window with its OpenGL 3.3 core context, current on the thread that opened it.
class Window {
public:
    // The smallest window the interface is laid out for; the window cannot be made smaller.
    static constexpr int MIN_WIDTH = 960;
    static constexpr int MIN_HEIGHT = 540;

    // Nothing, with the reason in `error`, when there is no display or no OpenGL 3.3. SDL falls back to its
    // invisible offscreen driver when it finds no display; that counts as no display unless asked for
    // (SDL_VIDEODRIVER=offscreen), so a player never gets a window nobody can see.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In pixels: what the renderer draws into.
    Vec2 DrawableSize() const;
    // In the units of mouse and window events; differs from the pixel size on high-density screens.
    Vec2 Size() const;
    bool HasVsync() const { return vsync_; }
    // For tools that draw with the window's own back ends (the editor's panels).
    SDL_Window* Native() const { return window_; }
    void* GlContext() const { return context_; }
    // Shows the frame drawn since the last swap.
    void Swap();

private:
    Window(SDL_Window* window, void* context, bool vsync)
        : window_(window), context_(context), vsync_(vsync) {}

    SDL_Window* window_;
    void* context_;
    bool vsync_;
};

} // namespace engine
