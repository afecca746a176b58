#pragma once

#include "engine/data/TypeInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace editor {

// What a field's widget did this frame: nothing, a change still being made (a drag), or a finished change
// to keep as a command.
enum class FieldChange { None, Preview, Commit };

// What pickers offer: the paths of the scene's objects and the names of the templates.
struct PickLists {
    std::vector<std::string> objectPaths;
    std::vector<std::string> templateNames;
};

// Dear ImGui widgets for a reflected field's JSON value, chosen by the field's type name (numbers, texts,
// enums, colours, vectors, rotations, references picked from the scene, templates, action lists, lists and
// records); values inside records and lists take their widget from their JSON shape.
class FieldEditor {
public:
    explicit FieldEditor(const PickLists& picks) : picks_(picks) {}

    FieldChange Edit(const std::string& label, const std::string& typeName, engine::Json& value);

private:
    FieldChange EditByShape(const std::string& label, engine::Json& value);
    FieldChange EditNumber(const std::string& label, engine::Json& value, bool whole);
    FieldChange EditText(const std::string& label, engine::Json& value);
    FieldChange EditFloats(const std::string& label, engine::Json& value, bool colour);
    FieldChange EditRotation(const std::string& label, engine::Json& value);
    FieldChange Pick(const std::string& label, engine::Json& value, const std::vector<std::string>& choices);
    FieldChange EditActions(const std::string& label, engine::Json& value);
    FieldChange EditList(const std::string& label, const std::string& itemType, engine::Json& value);
    FieldChange EditRecord(const std::string& label, engine::Json& value);
    // The items of a list, each with its remove button, then an add button that appends fresh.
    FieldChange EditItems(engine::Json& list, const char* noun, const engine::Json& fresh,
                          const std::function<FieldChange(const std::string&, engine::Json&)>& editItem);
    // Commit once a text or drag widget lets go after changing, Preview while it changes.
    static FieldChange AfterWidget(bool changed);

    const PickLists& picks_;
    std::string filter_;
};

} // namespace editor
