/*
 * Runs a second Dear ImGui context beside whichever one the caller has current. `Create` starts
 * the SDL and then the OpenGL back end, and the destructor stops them in reverse. Short calls
 * switch context through a scope object, but a frame stays open across calls: `BeginFrame` leaves
 * this context current for the widgets and `EndFrame` draws them and restores the old one, so the
 * two must be paired.
 */
#include "app/editor/EditorGui.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace editor {

namespace {
// Restores the context that was current when it was made.
struct ContextScope {
    explicit ContextScope(ImGuiContext* context) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ImGuiContext* previous;
};
} // namespace

std::unique_ptr<EditorGui> EditorGui::Create(engine::Window& window) {
    ImGuiContext* context = ImGui::CreateContext();
    ContextScope scope(context);
    ImGuiIO& io = ImGui::GetIO();
    // Panels are placed by the editor each run; nothing is kept in the working folder.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // Opaque panels: the game's own interface is drawn under them.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Native(), window.GlContext())) {
        engine::Log().error("editor: the SDL back end of Dear ImGui could not start");
        // Each failure path undoes just what has started so far, so the SDL back end is shut down
        // only in the second one.
        ImGui::DestroyContext(context);
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        engine::Log().error("editor: the OpenGL back end of Dear ImGui could not start");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        return nullptr;
    }
    return std::unique_ptr<EditorGui>(new EditorGui(context));
}

EditorGui::~EditorGui() {
    {
        // The back ends find their state through the current context, so it must be current while
        // they shut down. The block closes before the context is destroyed, so the switch back
        // happens while it still exists.
        ContextScope scope(context_);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
}

bool EditorGui::HandleEvent(const SDL_Event& event) {
    ContextScope scope(context_);
    // Dear ImGui is shown each event before the question of who wants it, so its record of buttons
    // and keys stays complete even when the answer is false.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard || io.WantTextInput;
    default:
        return false;
    }
}

bool EditorGui::WantsText() const {
    ContextScope scope(context_);
    return ImGui::GetIO().WantTextInput;
}

void EditorGui::BeginFrame(double seconds) {
    // Kept in a member, not in a `ContextScope`, because the switch has to outlast this call.
    previous_ = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Replaces the time step the SDL back end has just measured, so it must come after that call
    // and before `NewFrame`. Dear ImGui asserts on a step that isn't positive, hence the 1/60 for
    // zero or negative seconds.
    ImGui::GetIO().DeltaTime = seconds > 0.0 ? static_cast<float>(seconds) : 1.0f / 60.0f;
    ImGui::NewFrame();
}

void EditorGui::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous_);
}

} // namespace editor
