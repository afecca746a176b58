/*
 * Joins the scene editor, an optional settings editor, the camera and the panels into one frame
 * loop. Input arrives through `HandleEvent`, `Advance` steps or merely draws the World, and `Draw`
 * runs the widgets. Widgets and shortcuts don't edit directly: they hand an action to `later_`,
 * and `Draw` runs it after the frame is closed, since it may rebuild objects the widgets were
 * still using. Undo, redo and the refusal shown in the menu bar go to whichever document `Focused`
 * returns.
 */
#include "app/editor/EditorWindow.h"

#include "app/editor/EditorCamera.h"
#include "app/editor/EditorGui.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <imgui.h>

namespace editor {

namespace {
constexpr float HIERARCHY_WIDTH = 300.0f;
constexpr float INSPECTOR_WIDTH = 390.0f;
constexpr float CONSOLE_HEIGHT = 150.0f;
constexpr float LABEL_WIDTH = 175.0f;
// Collecting the paths walks the whole World, so it is done once in this many frames and the
// panels share the result.
constexpr int PICKS_EVERY_FRAMES = 30;

// The palette's part of the left column: with 1000 pixels below the menu bar, the hierarchy gets
// 600 and the templates 400.
constexpr float PALETTE_SHARE = 0.4f;

// The names of the JSON files of an asset folder ("templates"), sorted.
std::vector<std::string> AssetNames(const char* folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error code overload makes a missing folder an empty list instead of an exception.
    for (const auto& file : std::filesystem::directory_iterator(engine::Assets::Root() / folder, error)) {
        if (file.path().extension() == ".json") {
            names.push_back(file.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

std::unique_ptr<EditorWindow> EditorWindow::Open(engine::World& world, engine::Window& window,
                                                 const std::string& relativePath, std::string& error) {
    // The file is read and its kind checked before anything is built, so a bad path or a settings
    // asset fails without touching the World.
    std::optional<SceneDocument> document = SceneDocument::Open(relativePath, error);
    if (!document) {
        return nullptr;
    }
    if (document->GetKind() != SceneDocument::Kind::Scene) {
        error = relativePath + " is not a scene";
        return nullptr;
    }
    auto gui = EditorGui::Create(window);
    if (!gui) {
        error = "the editor's widgets could not start (see the log)";
        return nullptr;
    }
    auto editor = std::make_unique<SceneEditor>(world, std::move(*document));
    return std::unique_ptr<EditorWindow>(new EditorWindow(world, std::move(gui), std::move(editor)));
}

EditorWindow::EditorWindow(engine::World& world, std::unique_ptr<EditorGui> gui,
                           std::unique_ptr<SceneEditor> editor)
    : world_(world), gui_(std::move(gui)), editor_(std::move(editor)),
      camera_(std::make_unique<EditorCamera>(world)) {
    later_ = [this](EditorAction action) {
        // The first request wins and later ones are dropped until it has run. A second action
        // could hold a pointer to an object the first one destroys.
        if (!pending_) {
            pending_ = std::move(action);
        }
    };
    engine::Log().info("editor: editing {}", editor_->Document().RelativePath());
}

EditorWindow::~EditorWindow() = default;

SceneEditor& EditorWindow::Focused() {
    // `settingsShown_` is set while the inspector draws its tabs, so this follows the tab that was
    // open when the panels were last drawn.
    return settingsShown_ && settings_ ? *settings_ : *editor_;
}

bool EditorWindow::AnyModified() const {
    return editor_->History().Modified() || (settings_ && settings_->History().Modified());
}

bool EditorWindow::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        // Unsaved changes ask first; otherwise the window closes as the game's does.
        quitAsked_ = AnyModified();
        return quitAsked_;
    }
    // The widgets are given the event before the editor's own keys are tested, so the F5 and F2
    // branches don't keep it from them.
    const bool wanted = gui_->HandleEvent(event);
    // Play and back-to-the-game are taken from the event itself, so even a tap shorter than a frame counts.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && !gui_->WantsText()) {
        if (event.key.keysym.scancode == SDL_SCANCODE_F5) {
            // Queued like any other action, since the event arrives outside the frame and `Draw`
            // is where actions run.
            later_([this] { TogglePlay(); });
            return true;
        }
        if (event.key.keysym.scancode == SDL_SCANCODE_F2 && canClose_) {
            closeRequested_ = true;
            return true;
        }
    }
    // While editing the scene does not run, so nothing of the game needs the input.
    return wanted || !editor_->Playing();
}

void EditorWindow::Advance(double seconds) {
    if (editor_->Playing()) {
        world_.Step(seconds);
        return;
    }
    // Only the renderer's draw phase runs, so the scene stays visible while its objects don't
    // advance.
    world_.System<engine::Renderer>().RunPhase(engine::FramePhase::Draw);
}

void EditorWindow::RefreshPicks() {
    // Setting the counter to `PICKS_EVERY_FRAMES` elsewhere forces a refresh on the next call: it
    // is raised to 31, which is no longer below 30.
    if (++framesSincePicks_ < PICKS_EVERY_FRAMES) {
        return;
    }
    framesSincePicks_ = 0;
    picks_.objectPaths.clear();
    world_.ForEachObject([this](engine::GameObject& o) {
        // Objects the document has no address for are left out, so the editor's lists offer only
        // those that belong to the edited file.
        if (editor_->Binding().AddressOf(o)) {
            picks_.objectPaths.push_back(o.Path());
        }
    });
    // The folder is read only while the list is empty, so after the first names are found it isn't
    // read again.
    if (picks_.templateNames.empty()) {
        picks_.templateNames = AssetNames("templates");
    }
}

void EditorWindow::TogglePlay() {
    if (editor_->Playing()) {
        editor_->Stop();
        camera_->SetActive(true);
        status_ = "Stopped: back to the edited scene";
    } else {
        // With the editor's camera off, its high priority no longer hides the scene's own cameras.
        camera_->SetActive(false);
        editor_->Play();
        status_ = "Playing a copy of the scene (F5 stops)";
    }
    // Starting or stopping play changes what the World holds, so the collected paths are renewed
    // on the next frame.
    framesSincePicks_ = PICKS_EVERY_FRAMES;
}

void EditorWindow::SaveNow() {
    std::string error;
    std::string saved;
    // The scene comes first, then the settings, which may be null. The first failure ends the
    // loop: a file already written stays saved, and the remaining one keeps its unsaved changes.
    for (SceneEditor* document : {editor_.get(), settings_.get()}) {
        if (!document || !document->History().Modified()) {
            continue;
        }
        if (!document->Save(error)) {
            status_ = "Not saved: " + error;
            return;
        }
        saved += (saved.empty() ? "" : ", ") + document->Document().RelativePath();
    }
    status_ = saved.empty() ? "Nothing to save" : "Saved " + saved;
}

bool EditorWindow::OpenSettings(const std::string& relativePath) {
    std::string error;
    std::optional<SceneDocument> document = SceneDocument::Open(relativePath, error);
    if (!document || document->GetKind() != SceneDocument::Kind::Settings) {
        // Covers two failures: no document, where `error` holds the reason, and a document of the
        // wrong kind. Either way the settings opened earlier stay in place.
        status_ = document ? relativePath + " is not a settings asset" : error;
        engine::Log().error("editor: {}", status_);
        return false;
    }
    settings_ = std::make_unique<SceneEditor>(world_, std::move(*document));
    // Asks the inspector to bring the new tab to the front on the next frame it draws.
    selectSettings_ = true;
    status_ = "Opened " + relativePath;
    return true;
}

bool EditorWindow::OpenScene(const std::string& relativePath) {
    std::string error;
    std::optional<SceneDocument> document = SceneDocument::Open(relativePath, error);
    if (!document) {
        status_ = error;
        engine::Log().error("editor: {}", error);
        return false;
    }
    // The new file has been read by now, so a failed open leaves the present scene alone. The old
    // editor gives up its objects before the next one is built on the same World.
    editor_->ReleaseScene();
    editor_ = std::make_unique<SceneEditor>(world_, std::move(*document));
    // The scene menu can also be used during play, when this camera is switched off.
    camera_->SetActive(true);
    framesSincePicks_ = PICKS_EVERY_FRAMES;
    status_ = "Opened " + relativePath;
    return true;
}

void EditorWindow::Shortcuts() {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput) {
        return;
    }
    // The false turns key repeat off, so holding Ctrl+Z undoes one step, not a stream of them.
    auto pressed = [](int scancode) { return ImGui::IsKeyPressed(scancode, false); };
    if (editor_->Playing()) {
        return;
    }
    engine::GameObject* selected = editor_->Selected();
    // The order of the tests matters: Ctrl+Shift+Z also satisfies the undo test, so redo has to be
    // checked before it.
    if (io.KeyCtrl && pressed(SDL_SCANCODE_S)) {
        later_([this] { SaveNow(); });
    } else if (io.KeyCtrl && (pressed(SDL_SCANCODE_Y) || (io.KeyShift && pressed(SDL_SCANCODE_Z)))) {
        later_([this] { Focused().Redo(); });
    } else if (io.KeyCtrl && pressed(SDL_SCANCODE_Z)) {
        later_([this] { Focused().Undo(); });
    } else if (selected && io.KeyCtrl && pressed(SDL_SCANCODE_D)) {
        // The raw pointer stays good because the action runs at the end of this same `Draw`, and
        // no other action can run before it.
        later_([this, selected] { editor_->Duplicate(*selected); });
    } else if (selected && pressed(SDL_SCANCODE_DELETE) && !io.WantCaptureKeyboard) {
        later_([this, selected] { editor_->Delete(*selected); });
    } else if (selected && pressed(SDL_SCANCODE_F) && !io.WantCaptureKeyboard) {
        // Called at once, because it only moves the camera and rebuilds nothing.
        camera_->Frame(selected->GetTransform().Position());
    }
}

void EditorWindow::DrawMenu() {
    if (!ImGui::BeginMainMenuBar()) {
        return;
    }
    const SceneDocument& document = editor_->Document();
    if (ImGui::BeginMenu("File")) {
        if (ImGui::MenuItem("Save", "Ctrl+S", false, AnyModified())) {
            later_([this] { SaveNow(); });
        }
        // Opening replaces the one settings editor along with its history, so the menu is closed
        // to the user while that document has unsaved changes.
        if (ImGui::BeginMenu("Open settings",
                             !(settings_ && settings_->History().Modified()) && !editor_->Playing())) {
            // The folder is listed on each frame the submenu is open, so a file added meanwhile
            // shows up.
            for (const std::string& asset : AssetNames("settings")) {
                if (ImGui::MenuItem(asset.c_str())) {
                    // `asset` is captured by value, since the list it comes from is gone by the
                    // time the action runs.
                    later_([this, asset] { OpenSettings("settings/" + asset + ".json"); });
                }
            }
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu("Open scene", !editor_->History().Modified())) {
            for (const std::string& scene : world_.System<engine::SceneManager>().BuildList()) {
                if (ImGui::MenuItem(scene.c_str())) {
                    later_([this, scene] { OpenScene("scenes/" + scene + ".json"); });
                }
            }
            ImGui::EndMenu();
        }
        if (canClose_ && ImGui::MenuItem("Back to the game", "F2")) {
            closeRequested_ = true;
        }
        if (ImGui::MenuItem("Quit")) {
            // Follows the same rule as the window's close button: unsaved changes raise the
            // prompt, otherwise the application quits.
            quitAsked_ = AnyModified();
            if (!quitAsked_) {
                world_.GetApplication().Quit();
            }
        }
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit")) {
        // These point at names inside the history, which stay valid while the menu is drawn
        // because undo and redo are only queued here.
        const std::string* undo = Focused().History().NextUndo();
        const std::string* redo = Focused().History().NextRedo();
        if (ImGui::MenuItem(undo ? ("Undo " + *undo).c_str() : "Undo", "Ctrl+Z", false,
                            undo && !editor_->Playing())) {
            later_([this] { Focused().Undo(); });
        }
        if (ImGui::MenuItem(redo ? ("Redo " + *redo).c_str() : "Redo", "Ctrl+Y", false,
                            redo && !editor_->Playing())) {
            later_([this] { Focused().Redo(); });
        }
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("View")) {
        ImGui::MenuItem("Game interface", nullptr, &showGameInterface_);
        if (ImGui::MenuItem("Frame the selection", "F", false, editor_->Selected() != nullptr)) {
            camera_->Frame(editor_->Selected()->GetTransform().Position());
        }
        ImGui::EndMenu();
    }
    if (ImGui::MenuItem(editor_->Playing() ? "Stop (F5)" : "Play (F5)")) {
        later_([this] { TogglePlay(); });
    }
    ImGui::Separator();
    ImGui::Text("%s%s", document.RelativePath().c_str(), editor_->History().Modified() ? " (unsaved)" : "");
    if (settings_) {
        ImGui::Separator();
        ImGui::Text("%s%s", settings_->Document().RelativePath().c_str(),
                    settings_->History().Modified() ? " (unsaved)" : "");
    }
    if (!editor_->Playing()) {
        ImGui::Separator();
        ImGui::TextDisabled(gizmo_.GetMode() == ViewGizmo::Mode::Translate ? "W move" : "E turn");
    }
    const std::string& refusal = Focused().Refusal();
    // A refusal takes the place of the last status text and is shown in orange, while an ordinary
    // status is green.
    const std::string& note = refusal.empty() ? status_ : refusal;
    if (!note.empty()) {
        ImGui::Separator();
        ImGui::TextColored(refusal.empty() ? ImVec4(0.7f, 0.9f, 0.7f, 1.0f) : ImVec4(1.0f, 0.75f, 0.4f, 1.0f),
                           "%s", note.c_str());
    }
    ImGui::EndMainMenuBar();
}

void EditorWindow::DrawUnsavedPrompt() {
    // The flag is used up in one frame: it opens the popup once, and the popup then stays open by
    // itself until a button closes it.
    if (quitAsked_) {
        ImGui::OpenPopup("Unsaved changes");
        quitAsked_ = false;
    }
    if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("Some changes are not saved.");
        if (ImGui::Button("Save and quit")) {
            SaveNow();
            // A failed save leaves something modified, so the application keeps running and the
            // reason appears in the menu bar.
            if (!AnyModified()) {
                world_.GetApplication().Quit();
            }
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Quit without saving")) {
            world_.GetApplication().Quit();
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

void EditorWindow::Draw(engine::Vec2 screenSize, double seconds) {
    gui_->BeginFrame(seconds);
    if (!editor_->Playing()) {
        camera_->Fly(seconds);
    }
    // Comes before the panels, which draw from these lists.
    RefreshPicks();
    DrawMenu();
    if (!editor_->Playing()) {
        DrawPanels(screenSize);
    }
    DrawUnsavedPrompt();
    // Runs after the menu and panels, so when a widget and a shortcut both ask for an action in
    // one frame, the widget's is the one kept.
    Shortcuts();
    gui_->EndFrame();
    if (pending_) {
        // The slot is emptied before the call, so an action that asks for another leaves it for
        // the next frame and it isn't wiped out here. A moved-from `std::function` has no
        // guaranteed state, hence the explicit null.
        EditorAction action = std::move(pending_);
        pending_ = nullptr;
        action();
    }
}

void EditorWindow::DrawPanels(engine::Vec2 screenSize) {
    // The menu bar is one frame height tall, so the panels start right below it.
    const float top = ImGui::GetFrameHeight();
    const float height = screenSize.y - top;
    const float hierarchyHeight = height * (1.0f - PALETTE_SHARE);
    const ImGuiWindowFlags fixed =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize;
    // Position and size are set again on each frame, so the layout follows the window when it is
    // resized.
    ImGui::SetNextWindowPos(ImVec2(0.0f, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(HIERARCHY_WIDTH, hierarchyHeight), ImGuiCond_Always);
    if (ImGui::Begin("Hierarchy", nullptr, fixed)) {
        hierarchy_.Draw(*editor_, later_);
    }
    // Dear ImGui needs `End` after every `Begin`, even one that returned false, so it stands
    // outside the if.
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(0.0f, top + hierarchyHeight), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(HIERARCHY_WIDTH, height - hierarchyHeight), ImGuiCond_Always);
    if (ImGui::Begin("Templates", nullptr, fixed)) {
        palette_.Draw(*editor_, *camera_, picks_.templateNames, later_);
    }
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(screenSize.x - INSPECTOR_WIDTH, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(INSPECTOR_WIDTH, height), ImGuiCond_Always);
    if (ImGui::Begin("Inspector", nullptr, fixed)) {
        // Cleared first and set again only if the settings tab is really drawn, so undo goes back
        // to the scene as soon as the other tab is chosen.
        settingsShown_ = false;
        // Room on the right for the fields' names, however deep a tree indents the widgets.
        ImGui::PushItemWidth(-LABEL_WIDTH);
        if (ImGui::BeginTabBar("inspected")) {
            if (ImGui::BeginTabItem("Object")) {
                inspector_.Draw(*editor_, picks_, later_);
                ImGui::EndTabItem();
            }
            const ImGuiTabItemFlags select = selectSettings_ ? ImGuiTabItemFlags_SetSelected : 0;
            // The select flag must last a single frame; kept longer, it would pull the user back
            // to this tab after each click on the other.
            selectSettings_ = false;
            if (settings_ && ImGui::BeginTabItem(settings_->Document().Name().c_str(), nullptr, select)) {
                settingsShown_ = true;
                settingsPanel_.Draw(*settings_, picks_, later_);
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
        ImGui::PopItemWidth();
    }
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(HIERARCHY_WIDTH, screenSize.y - CONSOLE_HEIGHT), ImGuiCond_Always);
    // The console fills the gap between the side columns: on a screen 1600 wide it gets 1600 - 300
    // - 390 = 910.
    ImGui::SetNextWindowSize(ImVec2(screenSize.x - HIERARCHY_WIDTH - INSPECTOR_WIDTH, CONSOLE_HEIGHT),
                             ImGuiCond_Always);
    if (ImGui::Begin("Console", nullptr, fixed)) {
        console_.Draw(*editor_);
    }
    ImGui::End();
    gizmo_.Draw(*editor_, *camera_, screenSize, later_);
}

} // namespace editor
