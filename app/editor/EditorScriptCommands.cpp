/*
 * Turns the words of one script line into one call on the open `SceneEditor`. `Run` first deals
 * with the verbs that need no object, then resolves the second word to an object for the others.
 * Two small helpers carry the outcome: one checks the word count and writes a usage message, the
 * other copies the editor's refusal into `error`. A false result goes back to the driver with that
 * text.
 */
#include "app/editor/EditorScriptCommands.h"

#include "app/editor/SceneEditor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/script/ScriptDriver.h"

#include <ostream>
#include <string>
#include <vector>

namespace editor {

namespace {

using Words = std::vector<std::string>;

// `stof` stops at the first character it can't use, so the length check is what rejects a word
// like "1.5m". An empty word or a number out of range throws and also counts as a failure.
bool Float(const std::string& word, float& out) {
    try {
        size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

// `count` must not exceed 3, the size of `out`. Missing and malformed words give the same error,
// and the numbers read before the bad one have already been stored.
bool Floats(const Words& words, size_t from, size_t count, engine::Vec3& out, std::string& error) {
    for (size_t i = 0; i < count; ++i) {
        if (from + i >= words.size() || !Float(words[from + i], out[static_cast<int>(i)])) {
            error = "expected " + std::to_string(count) + " numbers";
            return false;
        }
    }
    return true;
}

engine::GameObject* Object(SceneEditor& editor, const std::string& path, std::string& error) {
    engine::GameObject* object = editor.GetWorld().FindByPath(path);
    if (!object) {
        error = "no object at '" + path + "'";
    }
    return object;
}

// `w` must hold at least the verb; the command's handler checks that before calling.
bool Run(SceneEditor& editor, const Words& w, std::ostream& out, std::string& error) {
    const std::string& verb = w[0];
    // The count includes the verb, so "place TEMPLATE X Y Z" needs 5.
    auto need = [&](size_t n, const char* usage) {
        if (w.size() != n) {
            error = std::string("usage: edit ") + usage;
            return false;
        }
        return true;
    };
    auto done = [&](bool ok) {
        if (!ok) {
            error = editor.Refusal();
        }
        return ok;
    };
    if (verb == "undo" || verb == "redo" || verb == "play" || verb == "stop") {
        if (!need(1, verb.c_str())) {
            return false;
        }
        if (verb == "play" || verb == "stop") {
            // These two report success without asking for a refusal.
            verb == "play" ? editor.Play() : editor.Stop();
            return true;
        }
        return done(verb == "undo" ? editor.Undo() : editor.Redo());
    }
    if (verb == "save") {
        return need(1, "save") && editor.Save(error);
    }
    if (verb == "place") {
        engine::Vec3 at{0.0f};
        return need(5, "place TEMPLATE X Y Z") && Floats(w, 2, 3, at, error) &&
               done(editor.PlaceTemplate(w[1], at));
    }
    // From here on each verb names an object in its second word. A misspelt verb is therefore
    // reported as unknown only if a valid path follows it.
    if (w.size() < 2) {
        error = "usage: edit " + verb + " PATH ...";
        return false;
    }
    engine::GameObject* object = Object(editor, w[1], error);
    if (!object) {
        return false;
    }
    if (verb == "select") {
        if (!need(2, "select PATH")) {
            return false;
        }
        editor.Select(object);
        return true;
    }
    if (verb == "print") {
        if (!need(2, "print PATH")) {
            return false;
        }
        const ObjectAddress* address = editor.Binding().AddressOf(*object);
        // Only an object that is itself an entry of the document prints its JSON. One without an
        // address, or one addressed below an entry, prints null.
        out << (address && address->below.empty() ? editor.Document().Root()[address->entry].dump()
                                                  : std::string("null"))
            << std::endl;
        return true;
    }
    if (verb == "rename") {
        return need(3, "rename PATH NAME") && done(editor.Rename(*object, w[2]));
    }
    if (verb == "activate") {
        // Any word other than "true" switches the object off.
        return need(3, "activate PATH true|false") && done(editor.SetActive(*object, w[2] == "true"));
    }
    if (verb == "up" || verb == "down") {
        return need(2, "up|down PATH") && done(editor.MoveSibling(*object, verb == "up" ? -1 : 1));
    }
    if (verb == "duplicate") {
        return need(2, "duplicate PATH") && done(editor.Duplicate(*object));
    }
    if (verb == "delete") {
        return need(2, "delete PATH") && done(editor.Delete(*object));
    }
    if (verb == "reparent") {
        if (!need(3, "reparent PATH PARENT|-")) {
            return false;
        }
        engine::GameObject* parent = w[2] == "-" ? nullptr : Object(editor, w[2], error);
        // A null parent has two meanings here: "-" asks for no parent, while a failed lookup has
        // already filled `error`. Testing the word again keeps the failed lookup from being
        // carried out as a move to no parent.
        return (w[2] == "-" || parent) && done(editor.Reparent(*object, parent));
    }
    if (verb == "move") {
        engine::Vec3 position{0.0f};
        // Starts from the present rotation, so the five-word form moves the object without turning
        // it. The scale is passed through unchanged in both forms.
        engine::Vec3 euler = engine::ToEuler(object->GetTransform().LocalRotation());
        // The word count is tested first, and the usage text then replaces whatever message
        // `Floats` left behind.
        if ((w.size() != 5 && w.size() != 8) || !Floats(w, 2, 3, position, error) ||
            (w.size() == 8 && !Floats(w, 5, 3, euler, error))) {
            error = "usage: edit move PATH X Y Z [RX RY RZ]";
            return false;
        }
        return done(editor.SetPlacement(*object, position, euler, object->GetTransform().LocalScale()));
    }
    if (verb == "field") {
        if (w.size() != 5) {
            error = "usage: edit field PATH TYPE FIELD VALUE";
            return false;
        }
        const auto& components = object->Components();
        // `SetField` takes a component's index, so the type name is matched against each component
        // in turn. With two components of one type, the first is the one edited.
        for (size_t i = 0; i < components.size(); ++i) {
            const engine::TypeInfo* info = engine::Reflection::Instance().TypeOf(*components[i]);
            if (info && info->name == w[2]) {
                return done(editor.SetField(*object, i, w[3], engine::ScriptDriver::ParseValue(w[4])));
            }
        }
        error = "'" + w[1] + "' has no " + w[2];
        return false;
    }
    error = "unknown edit '" + verb + "'";
    return false;
}

} // namespace

void AddEditorScriptCommands(engine::ScriptDriver& driver, std::ostream& out,
                             std::function<SceneEditor*()> editor) {
    // The editor is asked for on each command, not once, so a script sees the one open at that
    // moment. `out` is captured by reference and must live as long as the driver can run the
    // command.
    driver.AddCommand("edit", [editor, &out](const Words& words, const std::string&, std::string& error) {
        SceneEditor* open = editor();
        if (!open) {
            error = "no scene is open in the editor (start with --edit SCENE)";
            return false;
        }
        if (words.empty()) {
            error = "usage: edit VERB ...";
            return false;
        }
        return Run(*open, words, out, error);
    });
}

} // namespace editor
