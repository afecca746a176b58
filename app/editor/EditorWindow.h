#pragma once

#include "app/editor/ConsolePanel.h"
#include "app/editor/EditorAction.h"
#include "app/editor/FieldEditor.h"
#include "app/editor/HierarchyPanel.h"
#include "app/editor/InspectorPanel.h"
#include "app/editor/PalettePanel.h"
#include "app/editor/SceneEditor.h"
#include "app/editor/SettingsPanel.h"
#include "app/editor/ViewGizmo.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

union SDL_Event;

namespace engine {
class Window;
class World;
} // namespace engine

namespace editor {

class EditorCamera;
class EditorGui;

// The scene editor in the game window: a menu bar (file, edit, play), the hierarchy and the template
// palette on the left, the inspector (the selected object, or a settings asset) on the right, the console
// below, and the gizmo over the 3D view, which the editor's camera shows. While editing nothing of the scene
// runs; Play runs a copy and Stop comes back to the edited state.
class EditorWindow {
public:
    // Opens a scene file below the asset root ("scenes/Gameplay.json"). Nothing, with the reason, when the
    // file cannot be edited or the widgets cannot start.
    static std::unique_ptr<EditorWindow> Open(engine::World& world, engine::Window& window,
                                              const std::string& relativePath, std::string& error);
    ~EditorWindow();

    // Before the game sees an event; true when the editor keeps it. Closing the window with unsaved edits
    // asks first.
    bool HandleEvent(const SDL_Event& event);
    // A frame of the World: stepped while playing, else only drawn.
    void Advance(double seconds);
    // The editor's panels, over whatever the frame holds.
    void Draw(engine::Vec2 screenSize, double seconds);

    SceneEditor& Editor() { return *editor_; }
    // Asked for by "Back to the game" (a game started with --dev).
    bool CloseRequested() const { return closeRequested_; }
    void SetCanClose(bool canClose) { canClose_ = canClose; }
    // The game's own widgets over the view (View menu); hidden they leave the 3D view clear.
    bool ShowsGameInterface() const { return showGameInterface_; }

private:
    EditorWindow(engine::World& world, std::unique_ptr<EditorGui> gui, std::unique_ptr<SceneEditor> editor);
    void DrawMenu();
    // Hierarchy, palette, inspector, console and gizmo: while editing only, so a played scene has the window.
    void DrawPanels(engine::Vec2 screenSize);
    void DrawUnsavedPrompt();
    void Shortcuts();
    void RefreshPicks();
    void TogglePlay();
    void SaveNow();
    bool OpenScene(const std::string& relativePath);
    bool OpenSettings(const std::string& relativePath);
    // The document undo, redo and the title speak of: the settings asset while its tab is shown.
    SceneEditor& Focused();
    bool AnyModified() const;

    engine::World& world_;
    std::unique_ptr<EditorGui> gui_;
    std::unique_ptr<SceneEditor> editor_;
    std::unique_ptr<EditorCamera> camera_;
    HierarchyPanel hierarchy_;
    InspectorPanel inspector_;
    ConsolePanel console_;
    PalettePanel palette_;
    SettingsPanel settingsPanel_;
    ViewGizmo gizmo_;
    std::unique_ptr<SceneEditor> settings_;
    bool settingsShown_ = false;
    bool selectSettings_ = false;
    PickLists picks_;
    int framesSincePicks_ = 1 << 20;
    EditorAction pending_;
    Later later_;
    std::string status_;
    bool quitAsked_ = false;
    bool closeRequested_ = false;
    bool canClose_ = false;
    bool showGameInterface_ = true;
};

} // namespace editor
