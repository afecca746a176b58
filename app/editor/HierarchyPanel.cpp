/*
 * Draws the scene's objects as an ImGui tree and turns clicks, drags and menu choices into calls
 * on the scene editor. Draw walks the roots, DrawNode calls itself for the children, and DrawMenu
 * hangs a popup on each node. Selecting happens at once, but edits to the objects are handed to
 * later, since the walk holds references to child lists that must not change under it. Those
 * closures carry raw pointers, so the objects must still exist when they run.
 */
#include "app/editor/HierarchyPanel.h"

#include "app/editor/SceneEditor.h"
#include "engine/core/GameObject.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace editor {

using engine::GameObject;

namespace {
// The drag source and both targets must use the same name, or ImGui does not deliver the drop.
constexpr const char* PAYLOAD = "editor.object";
const ImVec4 INACTIVE{0.55f, 0.55f, 0.55f, 1.0f};
const ImVec4 FROM_TEMPLATE{0.55f, 0.78f, 1.0f, 1.0f};
} // namespace

void HierarchyPanel::Draw(SceneEditor& editor, const Later& later) {
    // Set for one frame after the selection changes: going from A to B, it is B now and null on
    // the next frame, so the user can fold B's parents again.
    reveal_ = editor.Selected() != revealed_ ? editor.Selected() : nullptr;
    revealed_ = editor.Selected();
    for (GameObject* root : editor.Binding().Roots()) {
        DrawNode(editor, *root, later);
    }
    // The space below the tree takes a dragged object to the scene's root.
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, std::max(40.0f, ImGui::GetContentRegionAvail().y)));
    // Attaches to the filler above, which is at least 40 high and so leaves a place to drop even
    // when the tree fills the panel.
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(PAYLOAD)) {
            GameObject* dragged = *static_cast<GameObject* const*>(p->Data);
            later([&editor, dragged] { editor.Reparent(*dragged, nullptr); });
        }
        ImGui::EndDragDropTarget();
    }
}

void HierarchyPanel::DrawNode(SceneEditor& editor, GameObject& object, const Later& later) {
    const ObjectAddress* address = editor.Binding().AddressOf(object);
    const auto& children = object.GetTransform().Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (editor.Selected() == &object) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    if (children.empty()) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    const bool madeByTemplate = address && (!address->below.empty() || address->isOverride);
    const bool tinted = !object.ActiveInScene() || madeByTemplate;
    // Kept in a variable so that push and pop agree. Grey wins when an inactive object also comes
    // from a template.
    if (tinted) {
        ImGui::PushStyleColor(ImGuiCol_Text, !object.ActiveInScene() ? INACTIVE : FROM_TEMPLATE);
    }
    if (reveal_ && reveal_ != &object) {
        // With Hand selected in Body > Arm > Hand, this opens Body and Arm but not Hand. It must
        // run before the node is submitted, as it affects the next item.
        for (const engine::Transform* t = reveal_->GetTransform().Parent(); t; t = t->Parent()) {
            if (t == &object.GetTransform()) {
                ImGui::SetNextItemOpen(true);
                break;
            }
        }
    }
    // The object's address is the ID, so siblings of the same name stay apart and a rename does
    // not fold the node.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.Name().c_str());
    if (tinted) {
        ImGui::PopStyleColor();
    }
    // A click on the arrow only folds or unfolds. Noting the object as revealed keeps a plain
    // click from scrolling the tree next frame.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        editor.Select(&object);
        revealed_ = &object;
    }
    if (ImGui::BeginDragDropSource()) {
        GameObject* dragged = &object;
        // ImGui copies the payload's bytes, here the pointer itself, so a target reads a pointer
        // to a pointer.
        ImGui::SetDragDropPayload(PAYLOAD, &dragged, sizeof(dragged));
        ImGui::Text("Move %s", object.Name().c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(PAYLOAD)) {
            GameObject* dragged = *static_cast<GameObject* const*>(p->Data);
            GameObject* parent = &object;
            later([&editor, dragged, parent] { editor.Reparent(*dragged, parent); });
        }
        ImGui::EndDragDropTarget();
    }
    DrawMenu(editor, object, later);
    if (reveal_ == &object) {
        ImGui::SetScrollHereY(0.5f);
    }
    // ImGui reports leaves as open too, so they also need the TreePop.
    if (open) {
        for (engine::Transform* child : children) {
            DrawNode(editor, child->GetGameObject(), later);
        }
        ImGui::TreePop();
    }
}

void HierarchyPanel::DrawMenu(SceneEditor& editor, GameObject& object, const Later& later) {
    if (!ImGui::BeginPopupContextItem()) {
        return;
    }
    GameObject* o = &object;
    editor.Select(o);
    // One buffer serves the menus of all objects; filling it only on opening keeps the typed text.
    if (ImGui::IsWindowAppearing()) {
        renaming_ = object.Name();
    }
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::InputText("Rename", &renaming_, ImGuiInputTextFlags_EnterReturnsTrue)) {
        later([&editor, o, name = renaming_] { editor.Rename(*o, name); });
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::MenuItem(object.ActiveSelf() ? "Deactivate" : "Activate")) {
        later([&editor, o, active = !object.ActiveSelf()] { editor.SetActive(*o, active); });
    }
    if (ImGui::MenuItem("Duplicate", "Ctrl+D")) {
        later([&editor, o] { editor.Duplicate(*o); });
    }
    if (ImGui::MenuItem("Move up")) {
        later([&editor, o] { editor.MoveSibling(*o, -1); });
    }
    if (ImGui::MenuItem("Move down")) {
        later([&editor, o] { editor.MoveSibling(*o, 1); });
    }
    if (ImGui::MenuItem("Move to the scene's root", nullptr, false,
                        object.GetTransform().Parent() != nullptr)) {
        later([&editor, o] { editor.Reparent(*o, nullptr); });
    }
    if (ImGui::MenuItem("Delete", "Del")) {
        later([&editor, o] { editor.Delete(*o); });
    }
    ImGui::EndPopup();
}

} // namespace editor
