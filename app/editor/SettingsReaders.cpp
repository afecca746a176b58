/*
 * Keeps one map from a settings asset's relative path to its reader.
 */
#include "app/editor/SettingsReaders.h"

#include <map>

namespace editor {

namespace {
std::map<std::string, SettingsReaders::Reader>& Readers() {
    // Built on first use, so Add can run during static initialisation.
    static std::map<std::string, SettingsReaders::Reader> readers;
    return readers;
}
} // namespace

void SettingsReaders::Add(const std::string& relativePath, Reader reader) {
    // Adding a path again replaces its reader.
    Readers()[relativePath] = std::move(reader);
}

const SettingsReaders::Reader* SettingsReaders::Find(const std::string& relativePath) {
    auto it = Readers().find(relativePath);
    return it == Readers().end() ? nullptr : &it->second;
}

} // namespace editor
