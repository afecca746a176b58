#pragma once

#include "app/editor/EditorAction.h"
#include "app/editor/FieldEditor.h"

#include <string>

namespace editor {

class SceneEditor;

// A settings asset (catalogues, prices, guards, packs) in the inspector's widgets: each top-level field, its
// lists and records open as trees; a finished change is one command on the asset.
class SettingsPanel {
public:
    void Draw(SceneEditor& settings, const PickLists& picks, const Later& later);

private:
    // The values as the designer is changing them; read again from the asset whenever no widget is held.
    engine::Json working_;
};

} // namespace editor
