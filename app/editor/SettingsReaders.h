#pragma once

#include "engine/data/TypeInfo.h"

#include <functional>
#include <string>

namespace editor {

// How the game reads each settings asset, registered by the launcher (the editor knows no game type). An
// asset open in the editor goes through its reader after every edit, so its data errors reach the console
// with the field named, and what plays next uses the edited values.
class SettingsReaders {
public:
    using Reader = std::function<void(const engine::Json& content, const std::string& relativePath)>;

    static void Add(const std::string& relativePath, Reader reader);
    // Null when the game reads the asset only at its start.
    static const Reader* Find(const std::string& relativePath);
};

} // namespace editor
