#pragma once

#include "engine/render/WidgetPainter.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

namespace editor {
class EditorWindow;
class SceneEditor;
} // namespace editor

namespace engine {
class EventPump;
class ImGuiSurface;
class TextEntry;
class Window;
class World;
} // namespace engine

struct WindowedOptions {
    bool fullscreen = false;
    // Empty for none.
    std::string screenshot;
    double screenshotAfter = 1.0;
    // A scene to open in the editor ("scenes/Gameplay.json"); empty to play.
    std::string edit;
    // F2 opens the editor on the scene being played, and takes the game back to it, edited.
    bool dev = false;
};

// The desktop run: a window, its events, the sound device, and a drawn and shown frame after every World
// step, the widgets over the scene. Frames are paced by vsync, or by the clock where there is none, and by
// the application's target frame rate.
class WindowedRun {
public:
    // Longest frame a real-time run steps; a longer stall (a dragged window, a debugger) is not caught up.
    static constexpr double MAX_FRAME_TIME = 0.1;
    // Pace where vsync is missing and the game sets no frame rate.
    static constexpr int FALLBACK_FRAME_RATE = 60;

    // Nothing, with the reason written to err, when no window can be opened.
    static std::unique_ptr<WindowedRun> Open(engine::World& world, const WindowedOptions& options,
                                             std::ostream& err);
    ~WindowedRun();

    // Events, a World step of that length (which draws the scene), the widgets, the screenshot once due,
    // then the frame is shown.
    void Frame(double seconds);
    // Frames as long as the clock measures them until the application quits, or for `seconds` if above 0.
    void RunRealTime(double seconds);
    // The exit code the run earned: 1 when a screenshot was asked for and not written.
    int Finish(std::ostream& err) const;
    // The editor open now, or null.
    editor::SceneEditor* Editor() const;

private:
    WindowedRun(engine::World& world, const WindowedOptions& options, std::unique_ptr<engine::Window> window);
    void DrawWidgets(double seconds);
    void TakeScreenshot();
    void Pace();
    bool FilterEvent(const union SDL_Event& event);
    bool OpenEditor(const std::string& relativePath, std::ostream& err);
    // Back to the game, which goes on in the edited scene.
    void CloseEditor();

    engine::World& world_;
    WindowedOptions options_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::EventPump> events_;
    std::unique_ptr<engine::TextEntry> textEntry_;
    // Null when ImGui could not start; the scene is still drawn.
    std::unique_ptr<engine::ImGuiSurface> widgets_;
    engine::WidgetPainter painter_;
    std::unique_ptr<editor::EditorWindow> editor_;
    bool editorAsked_ = false;
    double elapsed_ = 0.0;
    bool screenshotDone_ = false;
    std::string screenshotError_;
    std::chrono::steady_clock::time_point nextFrame_ = std::chrono::steady_clock::now();
};
