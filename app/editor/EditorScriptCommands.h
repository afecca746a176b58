#pragma once

#include <functional>
#include <iosfwd>

namespace engine {
class ScriptDriver;
}

namespace editor {

class SceneEditor;

// The "edit" script command, which drives the scene editor as a designer would (each line one edit, a
// refused edit stops the script with the reason):
//
//   edit select PATH | rename PATH NAME | activate PATH true|false | up PATH | down PATH
//   edit reparent PATH PARENT|- | duplicate PATH | delete PATH | move PATH X Y Z [RX RY RZ]
//   edit field PATH TYPE FIELD VALUE | place TEMPLATE X Y Z | undo | redo | save | play | stop
//   edit print PATH                  one line: the object's entry in the file, as JSON
//
// editor gives the editor open now (null when there is none).
void AddEditorScriptCommands(engine::ScriptDriver& driver, std::ostream& out,
                             std::function<SceneEditor*()> editor);

} // namespace editor
