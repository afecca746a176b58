#pragma once

#include "engine/core/Math.h"

#include <memory>

struct ImGuiContext;
union SDL_Event;

namespace engine {
class Window;
}

namespace editor {

// The editor's own Dear ImGui context on the game window, with the SDL2 and OpenGL 3 back ends: unlike the
// game's widget brush it takes the mouse and keys and runs real widgets. Every call makes it current and
// gives the previous context back, so the game's drawing is untouched.
class EditorGui {
public:
    // With the window's GL context current. Nothing when the back ends cannot start.
    static std::unique_ptr<EditorGui> Create(engine::Window& window);
    ~EditorGui();
    EditorGui(const EditorGui&) = delete;
    EditorGui& operator=(const EditorGui&) = delete;

    // True when the editor's widgets want the event (the pointer is over a panel, a text field has the keys).
    bool HandleEvent(const SDL_Event& event);
    // A text field has the keys.
    bool WantsText() const;
    void BeginFrame(double seconds);
    void EndFrame();

private:
    explicit EditorGui(ImGuiContext* context) : context_(context) {}
    ImGuiContext* context_;
    ImGuiContext* previous_ = nullptr;
};

} // namespace editor
