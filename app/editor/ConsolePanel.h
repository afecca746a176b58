#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace editor {

class SceneEditor;

// The errors and warnings of the data (each names its file, object and field, as the builder logs them) and
// the editor's refusals, newest last. Clicking a line selects the object it names.
class ConsolePanel {
public:
    void Draw(SceneEditor& editor);
    // Lines worth showing: errors, warnings and the editor's own notes.
    static bool Shown(const std::string& line);
    // The object path a data error names ("[error] scenes/A.json: Lot/Ground: ..." gives "Lot/Ground").
    static std::string ObjectPathOf(const std::string& line);

private:
    engine::LogCapture capture_;
    std::vector<std::string> lines_;
    int framesSinceRead_ = 1 << 20;
};

} // namespace editor
