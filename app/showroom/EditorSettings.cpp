/*
 * Ties the path of the settings asset, built from RESOURCE_NAME, to a callback that passes the
 * edited JSON and its file name to GameSettingsData.
 */
#include "app/showroom/EditorSettings.h"

#include "app/editor/SettingsReaders.h"
#include "game/core/GameSettingsData.h"

void RegisterEditorSettingsReaders() {
    editor::SettingsReaders::Add(std::string("settings/") + GameSettingsData::RESOURCE_NAME + ".json",
                                 [](const engine::Json& content, const std::string& file) {
                                     GameSettingsData::UseContent(content, file);
                                 });
}
