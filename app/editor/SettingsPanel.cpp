/*
 * Edits the top-level fields of a settings document on a working copy and hands finished changes
 * to later.
 */
#include "app/editor/SettingsPanel.h"

#include "app/editor/SceneEditor.h"

#include <imgui.h>

namespace editor {

void SettingsPanel::Draw(SceneEditor& settings, const PickLists& picks, const Later& later) {
    if (!ImGui::IsAnyItemActive()) {
        working_ = settings.Document().Root();
    }
    FieldEditor fields(picks);
    for (auto& [key, value] : working_.items()) {
        if (fields.Edit(key, "", value) == FieldChange::Commit) {
            // Key and value are captured as copies, because working_ can be read again meanwhile.
            later([&settings, at = JsonPointer() / key, value] { settings.SetValue(at, value); });
        }
    }
}

} // namespace editor
