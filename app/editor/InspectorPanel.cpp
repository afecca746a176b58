/*
 * Shows the selected object's basic properties, placement and reflected component fields, and
 * turns finished edits into calls on the scene editor. Name, tag and layer are typed into members
 * that outlast the frame, while placement and fields are read from the live object each time. A
 * drag changes the live object directly, so the view follows it, and only its end hands one edit
 * to later. Those closures hold the object by pointer and the new values by copy.
 */
#include "app/editor/InspectorPanel.h"

#include "app/editor/SceneEditor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/RefContext.h"
#include "engine/data/Reflection.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace editor {

using engine::GameObject;
using engine::Json;

void InspectorPanel::Draw(SceneEditor& editor, const PickLists& picks, const Later& later) {
    GameObject* object = editor.Selected();
    if (!object) {
        shown_ = nullptr;
        ImGui::TextDisabled("Select an object in the hierarchy.");
        return;
    }
    // Loads the buffers only when another object is shown; doing it each frame would overwrite
    // what is being typed. Clearing shown_ forces a reload.
    if (object != shown_) {
        shown_ = object;
        name_ = object->Name();
        tag_ = object->Tag();
        layer_ = object->Layer();
        rotating_ = false;
    }
    const std::string why = editor.WhyNotEditable(*object);
    if (!why.empty()) {
        ImGui::TextWrapped("%s", why.c_str());
    }
    // Begun even when the object can be edited, so that the matching EndDisabled needs no
    // condition.
    ImGui::BeginDisabled(!why.empty());
    DrawObject(editor, *object, later);
    DrawComponents(editor, *object, picks, later);
    ImGui::EndDisabled();
}

void InspectorPanel::DrawObject(SceneEditor& editor, GameObject& object, const Later& later) {
    GameObject* o = &object;
    bool active = object.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) {
        later([&editor, o, active] { editor.SetActive(*o, active); });
    }
    ImGui::SameLine();
    ImGui::InputText("Name", &name_);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        later([&editor, o, name = name_] { editor.Rename(*o, name); });
        // Read again next frame: a refused name goes back to the one the object has.
        shown_ = nullptr;
    }
    ImGui::InputText("Tag", &tag_);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        later([&editor, o, tag = tag_] { editor.SetTag(*o, tag); });
    }
    ImGui::SliderInt("Layer", &layer_, 0, GameObject::LAYER_COUNT - 1);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        later([&editor, o, layer = layer_] { editor.SetLayer(*o, layer); });
    }

    engine::Transform& t = object.GetTransform();
    engine::Vec3 position = t.LocalPosition();
    engine::Vec3 scale = t.LocalScale();
    // During a drag the typed angles are kept, because a rotation converted back may give other
    // numbers for the same pose: 190 degrees about an axis can return as -170, and the drag would
    // jump.
    if (!rotating_) {
        euler_ = editor.FileEuler(object).value_or(engine::ToEuler(t.LocalRotation()));
    }
    bool commit = false;
    if (ImGui::DragFloat3("Position", &position.x, 0.05f, 0.0f, 0.0f, "%.3f")) {
        t.SetLocalPosition(position);
    }
    // Asks about the last item, so each of the three widgets needs its own test before the next
    // one is drawn. Whichever ends its edit, the whole placement is committed together.
    commit |= ImGui::IsItemDeactivatedAfterEdit();
    if (ImGui::DragFloat3("Rotation", &euler_.x, 0.5f, 0.0f, 0.0f, "%.2f")) {
        t.SetLocalRotation(engine::FromEuler(euler_));
    }
    // Must stay between the Rotation and Scale widgets. On the frame of release the flag from the
    // frame before still protects euler_, so the commit gets the dragged angles.
    rotating_ = ImGui::IsItemActive();
    commit |= ImGui::IsItemDeactivatedAfterEdit();
    if (ImGui::DragFloat3("Scale", &scale.x, 0.01f, 0.0f, 0.0f, "%.3f")) {
        t.SetLocalScale(scale);
    }
    commit |= ImGui::IsItemDeactivatedAfterEdit();
    if (commit) {
        const engine::Vec3 euler = euler_;
        // The live transform already shows the drag; the command is made against the file's placement.
        later([&editor, o, position, euler, scale] { editor.SetPlacement(*o, position, euler, scale); });
    }
}

void InspectorPanel::DrawComponents(SceneEditor& editor, GameObject& object, const PickLists& picks,
                                    const Later& later) {
    FieldEditor fields(picks);
    GameObject* o = &object;
    // The index also tells SetField which component is meant, so components without type
    // information are skipped but still counted.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        engine::Component& component = *object.Components()[i];
        const engine::TypeInfo* info = engine::Reflection::Instance().TypeOf(component);
        if (!info) {
            continue;
        }
        // Two components of the same type would otherwise share their widget IDs.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const engine::FieldInfo& f : info->fields) {
                if ((f.flags & engine::FIELD_DESIGNER) == 0) {
                    continue;
                }
                Json value = f.write(&component, engine::WriteContext());
                const FieldChange change = fields.Edit(f.name, f.typeName, value);
                // The preview goes into the live component, from which the next frame's value is
                // written again; without this a drag would start over each frame. With None the
                // local value is simply dropped.
                if (change == FieldChange::Preview) {
                    std::string ignored;
                    f.read(&component, value, engine::ReadContext(editor.GetWorld(), "editor"), ignored);
                } else if (change == FieldChange::Commit) {
                    // The index is looked up when the closure runs, so it relies on the component
                    // order being the same then.
                    later([&editor, o, i, name = f.name, value] { editor.SetField(*o, i, name, value); });
                }
            }
        }
        ImGui::PopID();
    }
}

} // namespace editor
