#pragma once

#include "app/editor/EditorAction.h"

#include <string>
#include <vector>

namespace editor {

class EditorCamera;
class SceneEditor;

// The templates a designer can place: filtered by name, and placed with a click on the ground in the middle
// of the view, as a new object of the scene selected for the gizmo.
class PalettePanel {
public:
    void Draw(SceneEditor& editor, const EditorCamera& camera, const std::vector<std::string>& templates,
              const Later& later);

private:
    std::string filter_;
};

} // namespace editor
