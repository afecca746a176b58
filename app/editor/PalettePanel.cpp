/*
 * Lists the template names that hold the filter text, in upper or lower case, and turns a click
 * into a deferred request to place that template.
 */
#include "app/editor/PalettePanel.h"

#include "app/editor/EditorCamera.h"
#include "app/editor/SceneEditor.h"

#include <cctype>
#include <imgui.h>
#include <imgui_stdlib.h>

namespace editor {

namespace {
bool Matches(const std::string& name, const std::string& filter) {
    auto lower = [](std::string s) {
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    };
    return filter.empty() || lower(name).find(lower(filter)) != std::string::npos;
}
} // namespace

void PalettePanel::Draw(SceneEditor& editor, const EditorCamera& camera,
                        const std::vector<std::string>& templates, const Later& later) {
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter templates", &filter_);
    ImGui::BeginChild("templates");
    for (const std::string& name : templates) {
        if (!Matches(name, filter_)) {
            continue;
        }
        if (ImGui::Selectable(name.c_str())) {
            // The name is copied and the ground point taken at the moment of the click, so the
            // action does not depend on the list or the camera when it runs. The editor is held by
            // reference and must still exist then.
            later([&editor, name, at = camera.GroundAhead()] { editor.PlaceTemplate(name, at); });
        }
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("Place %s on the ground in the middle of the view", name.c_str());
        }
    }
    ImGui::EndChild();
}

} // namespace editor
