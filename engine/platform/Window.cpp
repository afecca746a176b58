/*
 * Opens an SDL window with an OpenGL context and owns both, along with one reference on SDL's
 * video subsystem. Opening goes in strict order: subsystem, driver check, GL attributes, window,
 * context, swap interval. A failure at any step before the last fills in the reason, undoes the
 * earlier steps and returns null, while a missing vsync is only logged.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <string_view>

namespace engine {

namespace {

constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 3;

// Drivers that draw without showing anything.
bool IsInvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// The hint also reflects the SDL_VIDEODRIVER environment variable. The whole text has to match, so
// a list such as "x11,offscreen" does not count as asking for the offscreen driver.
bool WasRequested(std::string_view driver) {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return requested && driver == requested;
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver) && !WasRequested(driver)) {
        error = "no display to open a window on (SDL found only its '" + std::string(driver) +
                "' driver; set SDL_VIDEODRIVER=offscreen to draw without showing anything)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The attributes shape the window's pixel format and the context, so they have to be set
    // before either is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The renderer's shadows keep each pixel from darkening twice with the stencil.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window) {
        // SDL's error text is copied before the clean-up, whose own calls could replace it.
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, MIN_WIDTH, MIN_HEIGHT);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("OpenGL 3.3 core is not available (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The invisible drivers accept a swap interval but have no display to wait for.
    const bool vsync = settings.vsync && !IsInvisibleDriver(driver) && SDL_GL_SetSwapInterval(1) == 0;
    // Reached when vsync was not wanted, cannot work on this driver or was refused. Swaps then
    // return without waiting, and HasVsync() reports false.
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
        if (settings.vsync) {
            Log().info("no vsync on the '{}' video driver; frames are paced by the clock", driver);
        }
    }
    Log().info("window open on the '{}' video driver", driver);
    return std::unique_ptr<Window>(new Window(window, context, vsync));
}

// Reverse order of opening: the context goes before its window, and the subsystem last.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::Size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine
