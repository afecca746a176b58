#pragma once

#include "app/editor/EditorAction.h"

#include <string>

namespace engine {
class GameObject;
}

namespace editor {

class SceneEditor;

// The scene's objects as a tree: click to select, drag onto another object (or the empty space below the
// tree) to reparent, and a menu on each (right click) to rename, duplicate, delete, move up or down and
// activate. Objects a template made are tinted; inactive ones are grey.
class HierarchyPanel {
public:
    void Draw(SceneEditor& editor, const Later& later);

private:
    void DrawNode(SceneEditor& editor, engine::GameObject& object, const Later& later);
    void DrawMenu(SceneEditor& editor, engine::GameObject& object, const Later& later);

    std::string renaming_;
    // The selection last drawn: a new one (picked in the view, the console or a script) opens its parents.
    const engine::GameObject* revealed_ = nullptr;
    const engine::GameObject* reveal_ = nullptr;
};

} // namespace editor
