/*
 * Draws Dear ImGui widgets for a JSON value and reports how far the user's edit has got. Edit
 * picks the widget from a type name, EditByShape from the JSON itself, and the two call each
 * other, so lists and records can nest. Values are changed in place, and the strongest result of
 * the nested widgets travels back up. A caller has to keep what a Preview left in the value and
 * pass it in again next frame, because the widgets start from the JSON they are given. None asks
 * for nothing to be stored, even where a value that was no list has been replaced by an empty one.
 */
#include "app/editor/FieldEditor.h"

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <functional>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <optional>

namespace editor {

using engine::Json;

namespace {
// Relies on the declared order None, Preview, Commit: when one item of a list reports Preview and
// another Commit, the whole list reports Commit. Reordering the enum would break this.
FieldChange Strongest(FieldChange a, FieldChange b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Two to four numbers and nothing else: [1, 2] passes, while [1] and [1, "a"] do not.
bool IsFloats(const Json& value) {
    return value.is_array() && value.size() >= 2 && value.size() <= 4 &&
           std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
}
} // namespace

// Asks ImGui about the last item submitted, so it has to be called straight after the widget. The
// release is tested first because it must win over a change in the same frame. On release, changed
// may be false, and the value is then the one the caller passed in.
FieldChange FieldEditor::AfterWidget(bool changed) {
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        return FieldChange::Commit;
    }
    return changed ? FieldChange::Preview : FieldChange::None;
}

// A type name that matches no branch and no reflected enum falls back to the value's shape. A
// value of the wrong JSON type is shown as a default (false, 0, empty text) and stays as it was
// until the user edits it; only lists and the actions in them are put into shape at once.
FieldChange FieldEditor::Edit(const std::string& label, const std::string& typeName, Json& value) {
    ImGui::PushID(label.c_str());
    FieldChange change = FieldChange::None;
    if (typeName == "bool") {
        bool b = value.is_boolean() ? value.get<bool>() : false;
        // A click is a finished change in itself, so a checkbox has no Preview.
        if (ImGui::Checkbox(label.c_str(), &b)) {
            value = b;
            change = FieldChange::Commit;
        }
    } else if (typeName == "int" || typeName == "float") {
        change = EditNumber(label, value, typeName == "int");
    } else if (typeName == "string" || typeName == "picture") {
        change = EditText(label, value);
    } else if (typeName == "vec2" || typeName == "vec3" || typeName == "vec4" || typeName == "colour") {
        change = EditFloats(label, value, typeName == "colour");
    } else if (typeName == "rotation") {
        change = EditRotation(label, value);
    } else if (typeName == "object" || typeName.rfind("reference to ", 0) == 0) {
        change = Pick(label, value, picks_.objectPaths);
    } else if (typeName == "template") {
        change = Pick(label, value, picks_.templateNames);
    } else if (typeName == "action list") {
        change = EditActions(label, value);
    } else if (typeName.rfind("list of ", 0) == 0) {
        // Cutting the eight characters of "list of " leaves the item type: "list of vec3" edits
        // its items as "vec3", and "list of list of int" passes on "list of int", to be cut again.
        change = EditList(label, typeName.substr(8), value);
    } else if (const engine::EnumInfo* e = engine::Reflection::Instance().FindEnum(typeName)) {
        // The JSON holds an enum by name, not by number; a value that is not a string shows as an
        // empty choice.
        const std::string current = value.is_string() ? value.get<std::string>() : std::string();
        if (ImGui::BeginCombo(label.c_str(), current.c_str())) {
            for (const auto& [number, name] : e->values) {
                if (ImGui::Selectable(name.c_str(), name == current)) {
                    value = name;
                    change = FieldChange::Commit;
                }
            }
            ImGui::EndCombo();
        }
    } else {
        change = EditByShape(label, value);
    }
    ImGui::PopID();
    return change;
}

FieldChange FieldEditor::EditByShape(const std::string& label, Json& value) {
    if (value.is_boolean()) {
        return Edit(label, "bool", value);
    }
    if (value.is_number()) {
        // A 3 is dragged as a whole number and a 3.0 as a fraction, so an edit keeps the kind of
        // number it found.
        return EditNumber(label, value, !value.is_number_float());
    }
    if (value.is_string()) {
        return EditText(label, value);
    }
    // Has to come before the general array test: [1, 2, 3] becomes one row of fixed length, while
    // [1] or five numbers become a list with add and remove buttons.
    if (IsFloats(value)) {
        return EditFloats(label, value, false);
    }
    if (value.is_array()) {
        return EditList(label, "", value);
    }
    if (value.is_object()) {
        return EditRecord(label, value);
    }
    ImGui::TextDisabled("%s: (none)", label.c_str());
    return FieldChange::None;
}

FieldChange FieldEditor::EditNumber(const std::string& label, Json& value, bool whole) {
    if (whole) {
        // A fraction such as 2.7 shows as 2 here, but the JSON keeps 2.7 until a change writes n
        // back.
        int64_t n = value.is_number() ? value.get<int64_t>() : 0;
        const bool changed = ImGui::DragScalar(label.c_str(), ImGuiDataType_S64, &n, 1.0f);
        if (changed) {
            value = n;
        }
        return AfterWidget(changed);
    }
    double d = value.is_number() ? value.get<double>() : 0.0;
    const bool changed =
        ImGui::DragScalar(label.c_str(), ImGuiDataType_Double, &d, 0.01f, nullptr, nullptr, "%.4g");
    if (changed) {
        value = d;
    }
    return AfterWidget(changed);
}

FieldChange FieldEditor::EditText(const std::string& label, Json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : std::string();
    const bool changed = ImGui::InputText(label.c_str(), &text);
    if (changed) {
        value = text;
    }
    return AfterWidget(changed);
}

FieldChange FieldEditor::EditFloats(const std::string& label, Json& value, bool colour) {
    // The last default is an opaque alpha: a null colour starts as 0, 0, 0, 1 and is written with
    // four numbers. A value that already holds two to four numbers keeps its count, as n also
    // limits what is written back.
    float f[4] = {0, 0, 0, 1};
    const size_t n = IsFloats(value) ? value.size() : (colour ? 4 : 3);
    for (size_t i = 0; i < n && value.is_array() && i < value.size(); ++i) {
        f[i] = value[i].get<float>();
    }
    bool changed = false;
    if (colour) {
        changed = ImGui::ColorEdit4(label.c_str(), f, ImGuiColorEditFlags_Float);
    } else {
        changed = ImGui::DragScalarN(label.c_str(), ImGuiDataType_Float, f, static_cast<int>(n), 0.05f,
                                     nullptr, nullptr, "%.3g");
    }
    if (changed) {
        value = Json::array();
        for (size_t i = 0; i < n; ++i) {
            value.push_back(f[i]);
        }
    }
    return AfterWidget(changed);
}

FieldChange FieldEditor::EditRotation(const std::string& label, Json& value) {
    engine::Vec3 euler{0.0f};
    // Four numbers are a quaternion, whose last one goes to the constructor first; three are
    // already Euler angles, and other shapes start from zero. An edit writes three numbers in each
    // case.
    if (value.is_array() && value.size() == 4) {
        euler = engine::ToEuler(engine::Quat(value[3].get<float>(), value[0].get<float>(),
                                             value[1].get<float>(), value[2].get<float>()));
    } else if (value.is_array() && value.size() == 3) {
        euler = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }
    const bool changed = ImGui::DragFloat3(label.c_str(), &euler.x, 0.5f, 0.0f, 0.0f, "%.3g");
    if (changed) {
        // Designers write rotations as Euler angles.
        value = Json::array({euler.x, euler.y, euler.z});
    }
    return AfterWidget(changed);
}

// A choice is complete when clicked, so there is no Preview. "(none)" writes null rather than that
// text, and a current value missing from the choices still shows as the combo's text.
FieldChange FieldEditor::Pick(const std::string& label, Json& value,
                              const std::vector<std::string>& choices) {
    const std::string current = value.is_string() ? value.get<std::string>() : std::string("(none)");
    FieldChange change = FieldChange::None;
    if (ImGui::BeginCombo(label.c_str(), current.c_str(), ImGuiComboFlags_HeightLarge)) {
        // Runs only on the frame the popup opens. The focus goes to the next widget submitted, so
        // this must stay above the filter field.
        if (ImGui::IsWindowAppearing()) {
            ImGui::SetKeyboardFocusHere();
            filter_.clear();
        }
        ImGui::InputTextWithHint("##filter", "filter", &filter_);
        if (ImGui::Selectable("(none)", value.is_null())) {
            value = nullptr;
            change = FieldChange::Commit;
        }
        for (const std::string& choice : choices) {
            // The match is case-sensitive and may be anywhere in the text: "arm" finds "Body/arm"
            // but not "Body/Arm".
            if (!filter_.empty() && choice.find(filter_) == std::string::npos) {
                continue;
            }
            if (ImGui::Selectable(choice.c_str(), choice == current)) {
                value = choice;
                change = FieldChange::Commit;
            }
        }
        ImGui::EndCombo();
    } else if (ImGui::IsItemHovered() && value.is_string()) {
        ImGui::SetTooltip("%s", current.c_str());
    }
    return change;
}

FieldChange FieldEditor::EditItems(Json& list, const char* noun, const Json& fresh,
                                   const std::function<FieldChange(const std::string&, Json&)>& editItem) {
    FieldChange change = FieldChange::None;
    // Kept until the loop is over, because erasing inside it would shift the later items: with
    // item 1 of three gone, the old item 2 would be skipped.
    std::optional<size_t> removed;
    for (size_t i = 0; i < list.size(); ++i) {
        // Keeps the remove buttons, which all have the same text, apart for ImGui.
        ImGui::PushID(static_cast<int>(i));
        change = Strongest(change, editItem("[" + std::to_string(i) + "]", list[i]));
        if (ImGui::SmallButton((std::string("Remove ") + noun).c_str())) {
            removed = i;
        }
        ImGui::PopID();
    }
    if (removed) {
        list.erase(*removed);
        change = FieldChange::Commit;
    }
    if (ImGui::SmallButton((std::string("Add ") + noun).c_str())) {
        list.push_back(fresh);
        change = FieldChange::Commit;
    }
    return change;
}

FieldChange FieldEditor::EditActions(const std::string& label, Json& value) {
    if (!value.is_array()) {
        value = Json::array();
    }
    // The label is the node's ID and the count only its text, so adding a call does not lose
    // whether the node was open.
    if (!ImGui::TreeNodeEx(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen, "%s (%zu calls)", label.c_str(),
                           value.size())) {
        return FieldChange::None;
    }
    const Json fresh{{"target", nullptr}, {"call", "SetActive"}, {"arg", true}};
    const FieldChange change = EditItems(value, "call", fresh, [this](const std::string&, Json& action) {
        if (!action.is_object()) {
            action = Json::object();
        }
        ImGui::Separator();
        FieldChange c = FieldChange::None;
        // A copy, null when the key is missing. It is written back only after a pick, so drawing
        // alone adds no "target".
        Json target = action.value("target", Json());
        if (Pick("target", target, picks_.objectPaths) == FieldChange::Commit) {
            action["target"] = target;
            c = FieldChange::Commit;
        }
        Json call = action.value("call", Json(""));
        c = Strongest(c, EditText("call", call));
        action["call"] = call;
        // The argument in JSON ("true", "3", "\"text\""), so any type can be passed.
        std::string arg = action.contains("arg") ? action["arg"].dump() : std::string();
        if (ImGui::InputText("arg", &arg)) {
            // Empty text removes the key. Text that does not parse leaves the stored argument
            // alone: "tru", on the way to "true", is discarded without an exception.
            if (arg.empty()) {
                action.erase("arg");
            } else if (Json parsed = Json::parse(arg, nullptr, false); !parsed.is_discarded()) {
                action["arg"] = parsed;
            }
        }
        return Strongest(c, AfterWidget(false));
    });
    ImGui::TreePop();
    return change;
}

FieldChange FieldEditor::EditList(const std::string& label, const std::string& itemType, Json& value) {
    if (!value.is_array()) {
        value = Json::array();
    }
    if (!ImGui::TreeNode(label.c_str(), "%s (%zu)", label.c_str(), value.size())) {
        return FieldChange::None;
    }
    // A new item starts as a copy of the last, the quickest start for another catalogue entry.
    const Json fresh = value.empty() ? Json() : value.back();
    // An empty list has nothing to copy, so its first item is null and a typed item's widget shows
    // its default.
    const FieldChange change = EditItems(value, "item", fresh, [&](const std::string& name, Json& item) {
        return itemType.empty() ? EditByShape(name, item) : Edit(name, itemType, item);
    });
    ImGui::TreePop();
    return change;
}

// The keys are fixed here: members can be edited, each by its shape, but not added, removed or
// renamed.
FieldChange FieldEditor::EditRecord(const std::string& label, Json& value) {
    FieldChange change = FieldChange::None;
    if (!ImGui::TreeNode(label.c_str())) {
        return change;
    }
    for (auto& [key, item] : value.items()) {
        change = Strongest(change, EditByShape(key, item));
    }
    ImGui::TreePop();
    return change;
}

} // namespace editor
