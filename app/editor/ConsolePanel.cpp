/*
 * Reads the captured log back into a short list and draws that list as clickable rows. Every tenth
 * frame the captured lines pass through a prefix filter into `lines_`, and each frame draws from
 * that list alone. A clicked row is cut down to an object path, which is looked up in the World
 * and handed to the editor as the selection.
 */
#include "app/editor/ConsolePanel.h"

#include "app/editor/SceneEditor.h"
#include "engine/core/World.h"

#include <imgui.h>

namespace editor {

namespace {
// The log is read a few times a second, not every frame: a playing scene may log a lot.
constexpr int READ_EVERY_FRAMES = 10;
} // namespace

bool ConsolePanel::Shown(const std::string& line) {
    return line.rfind("[error]", 0) == 0 || line.rfind("[warning]", 0) == 0 ||
           line.rfind("[info] editor:", 0) == 0;
}

// The path is whatever stands between the first and the second ": ". A line with fewer than two of
// them, such as "[info] editor: editing scenes/A.json", gives an empty string.
std::string ConsolePanel::ObjectPathOf(const std::string& line) {
    const size_t file = line.find(": ");
    if (file == std::string::npos) {
        return "";
    }
    const size_t object = line.find(": ", file + 2);
    return object == std::string::npos ? "" : line.substr(file + 2, object - file - 2);
}

void ConsolePanel::Draw(SceneEditor& editor) {
    // The counter starts at 1 << 20, so the very first draw reads the log without waiting ten
    // frames.
    if (++framesSinceRead_ >= READ_EVERY_FRAMES) {
        framesSinceRead_ = 0;
        lines_.clear();
        for (std::string& line : capture_.Lines()) {
            if (Shown(line)) {
                lines_.push_back(std::move(line));
            }
        }
    }
    if (ImGui::SmallButton("Clear")) {
        // Both lists are emptied: the capture alone would leave the old rows on screen until the
        // next read, and `lines_` alone would fill again from the capture.
        capture_.Clear();
        lines_.clear();
    }
    ImGui::SameLine();
    ImGui::TextDisabled("%zu message(s); click one to select the object it names", lines_.size());
    ImGui::BeginChild("lines");
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        const bool error = line.rfind("[error]", 0) == 0;
        const bool warning = line.rfind("[warning]", 0) == 0;
        ImGui::PushStyleColor(ImGuiCol_Text, error     ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                             : warning ? ImVec4(1.0f, 0.8f, 0.35f, 1.0f)
                                                       : ImVec4(0.8f, 0.8f, 0.8f, 1.0f));
        // Two equal messages would otherwise share one ImGui ID, which is made from the label, so
        // the row's index tells them apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(line.c_str())) {
            if (engine::GameObject* object = editor.GetWorld().FindByPath(ObjectPathOf(line))) {
                editor.Select(object);
            }
        }
        ImGui::PopID();
        ImGui::PopStyleColor();
    }
    // Follows new lines only when the view is already at the bottom, so a reader who scrolled up
    // is left in place.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
        ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
}

} // namespace editor
